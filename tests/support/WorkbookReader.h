#pragma once

#include <QJsonObject>
#include <QString>

namespace orv::test {

// A workbook as a spreadsheet reader sees it, read with Python's openpyxl with every warning
// made an error: {"sheets": [names], "widths": {"A": width, ...}, "cells": {"A1": {"type":
// "str"|"int"|"float"|"bool"|"datetime", "value": ..., "format": number format, "bold": bool,
// "italic": bool}, ...}} for the first sheet's non-empty cells (dates as ISO text). Empty,
// with the reader's complaint in "error", when it cannot be read.
QJsonObject readWorkbook(const QString& file);

} // namespace orv::test
