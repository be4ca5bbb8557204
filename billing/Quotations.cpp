/*
 * Turns a quotation or template page and its key into an http address on the web application's
 * host, opens that address through the Prompter, and supplies the two list statements.
 * quotationpage checks the host before building anything and returns an empty QUrl whenever the
 * address would be doubtful. openquotationpage reads the host from configuration and reports
 * either failure through the Prompter.
 */
#include "Quotations.h"

#include "ConfigLookups.h"
#include "Prompter.h"

#include <QRegularExpression>

namespace orv {

QUrl quotationpage(const QString& host, QuotationPage page, const QString& key) {
    // A host name or address, with an optional port: nothing that could bend the address.
    static const QRegularExpression hostAndPort(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])"
                       "(:[0-9]{1,5})?$"));
    const QString h = host.trimmed();
    // Trimming first tolerates spaces around the setting. Anything else beside the host, such as
    // "server/x" or "user@server", fails the match and returns an empty QUrl, while "server:8080"
    // passes.
    if (!hostAndPort.match(h).hasMatch())
        return {};
    QString path;
    QString query;
    switch (page) {
    case QuotationPage::NewQuotation:
        path = QStringLiteral("/Brevant1/Client/QuotationProposals.aspx");
        query = QStringLiteral("mode=Insert");
        break;
    case QuotationPage::EditQuotation:
        path = QStringLiteral("/Brevant1/Client/QuotationProposals.aspx");
        // Percent-encoding keeps an & or = in the key inside the one value: "A&B" becomes "A%26B"
        // rather than starting a second query item.
        query =
            QStringLiteral("mode=Edit&ref_no=") + QString::fromLatin1(QUrl::toPercentEncoding(key));
        break;
    case QuotationPage::NewTemplate:
        path = QStringLiteral("/Brevant1/Client/QuotationSetup.aspx");
        query = QStringLiteral("mode=Insert");
        break;
    case QuotationPage::EditTemplate:
        path = QStringLiteral("/Brevant1/Client/QuotationSetup.aspx");
        query = QStringLiteral("mode=Edit&sn=") + QString::fromLatin1(QUrl::toPercentEncoding(key));
        break;
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // In StrictMode a malformed part leaves the url invalid instead of being repaired, and the
    // return below turns that into an empty QUrl.
    url.setAuthority(h, QUrl::StrictMode);
    url.setPath(path, QUrl::StrictMode);
    url.setQuery(query, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

void openquotationpage(Prompter& prompter, QuotationPage page, const QString& key) {
    const QString host = configvalue(QStringLiteral("LOCALHOST"));
    const QUrl url = quotationpage(host, page, key);
    if (!url.isValid()) {
        prompter.information(
            QStringLiteral("LOCALHOST: the web application's host \"%1\" is not a host name "
                           "with an optional port (set it in Company Profile).")
                .arg(host));
        return;
    }
    if (!prompter.openWithSystem(url))
        prompter.information(
            QStringLiteral("The browser could not be started for %1.").arg(url.toString()));
}

QString quotationliststatement() {
    return QStringLiteral("select * from sp_quotationReport(:search)");
}

QString quotationtemplatestatement() {
    return QStringLiteral("select * from sp_quotationTemplateSelect()");
}

} // namespace orv
