#include "WorkbookReader.h"

#include <QJsonDocument>
#include <QProcess>

namespace orv::test {

namespace {

const char* const kReader = R"(
import datetime, json, sys, warnings
warnings.simplefilter("error")
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = {}
for row in sheet.iter_rows():
    for c in row:
        if c.value is None:
            continue
        v = c.value
        kind = type(v).__name__
        if isinstance(v, (datetime.datetime, datetime.date)):
            v = v.isoformat()
        cells[c.coordinate] = {"type": kind, "value": v, "format": c.number_format,
                               "bold": bool(c.font.b), "italic": bool(c.font.i)}
widths = {k: d.width for k, d in sheet.column_dimensions.items()}
json.dump({"sheets": book.sheetnames, "widths": widths, "cells": cells}, sys.stdout)
)";

} // namespace

QJsonObject readWorkbook(const QString& file) {
    QProcess p;
    // The system's interpreter, which the Debian package of openpyxl is installed for (a
    // python3 earlier on the PATH may lack it).
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-W"), QStringLiteral("error"), QStringLiteral("-c"),
             QString::fromUtf8(kReader), file});
    // No time limit of its own: a hung reader is the test run's to stop.
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {{QStringLiteral("error"), QString::fromUtf8(p.readAllStandardError())}};
    return QJsonDocument::fromJson(out).object();
}

} // namespace orv::test
