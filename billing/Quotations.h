#pragma once

#include <QString>
#include <QUrl>

namespace orv {

class Prompter;

// The pages of the house's web application where quotations and their templates are
// written.
enum class QuotationPage { NewQuotation, EditQuotation, NewTemplate, EditTemplate };

// The page's address on the host (and port) given: "http://" + host + the page's path, an
// edit page with the quotation's reference or the template's serial as a query value,
// percent-encoded. An invalid address when the host is empty or is more than a host and
// port.
QUrl quotationpage(const QString& host, QuotationPage page, const QString& key = {});

// Opens the page in the user's browser, on the host of the configuration item LOCALHOST.
// A host that is not set, or a browser that could not be started, is said. Throws DbError.
void openquotationpage(Prompter& prompter, QuotationPage page, const QString& key = {});

// The two lists: quotations holding the text in any column, and the templates.
QString quotationliststatement();
QString quotationtemplatestatement();

} // namespace orv
