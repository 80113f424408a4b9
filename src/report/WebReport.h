#pragma once

#include "report/ReportResult.h"

#include <QString>
#include <QStringView>

class CrossReference;
class ProcedureList;
struct ReportSource;

// The web report (*.html): one self-contained page, UTF-8, its style sheet, script and images
// inline, that a browser opens from a file without a network. It holds data, not drawing: the
// ticked plain nodes of the tree, the procedure list, and for call and caller trees the links of
// each procedure (the nodes its tree gets below it, as the load grew them), from which the page
// builds a subtree when the reader opens it, with the load's depth limit. Call nodes the reader
// unticked are listed, and so is where a stopped or cut load stopped growing, so that the page
// shows exactly the ticked content of the text and HTML reports.
class WebReport final {
public:
    static constexpr const char16_t *kExtension = u"html";

    // Writes the page to path, which must end in ".html" (any letter case), whole or not at all,
    // as the other reports are written. The source's encoding and progress are not used: the page
    // is always UTF-8. procedures and xref are the load's (LoadedProject::procedures, ::xref).
    static ReportResult Write(const QString &path, const ReportSource &source, const ProcedureList &procedures,
                              const CrossReference &xref);
    // The whole page as Write writes it; empty when no project is loaded.
    static QString Page(const ReportSource &source, const ProcedureList &procedures, const CrossReference &xref);
    // The page's data alone: the JSON text inside its script element.
    static QString Data(const ReportSource &source, const ProcedureList &procedures, const CrossReference &xref);

    // A JSON string literal of text that can stand inside a script element: besides what JSON
    // needs, "<", ">" and "&" are written as \u escapes (so no "</script>" or "<!--" can appear),
    // and so are U+2028, U+2029 and lone surrogates.
    static QString JsonString(QStringView text);
};
