// The metrics of a procedure, one small procedure per counting rule, counted as the code model's
// walk counts them.

#include "vb/Metrics.h"
#include "base/SourceText.h"
#include "vb/CodeModel.h"

#include <gtest/gtest.h>

namespace {

// The figures one case expects, in the order its initializer lists them: lines, code lines,
// comment lines, the two complexities, nesting depth, parameters, jumps, and whether On Error
// Resume Next occurs.
struct Expected {
    int lines;
    int codeLines;
    int commentLines;
    int complexity;
    int complexity2;
    int nesting;
    int parameters;
    int jumps;
    bool resumeNext;
};

// The metrics of the first procedure of a module holding text.
ProcedureMetrics FirstProcedure(const char *text, CodeMetrics &metrics)
{
    // The text lives on this stack frame. Finish runs before the function returns, so the builder
    // is done with the text before it goes.
    const SourceText source(QString::fromUtf8(text));
    CodeModelBuilder builder;
    // The figures land in the caller's metrics as one pair per procedure, whose second holds the
    // figures.
    builder.CountMetrics(metrics);
    builder.AddMember({QStringLiteral("modA"), 0, MemberKind::Module, &source});
    builder.Finish({});
    // A text with no procedure in it gives default figures and no failure.
    return metrics.procedures.empty() ? ProcedureMetrics() : metrics.procedures.front().second;
}

} // namespace

TEST(Metrics, EachRuleCountsAsDefined)
{
    // In the README case, complexity 6 is 1 for the procedure plus On Error GoTo, If, For, Case
    // "A", "B" and IIf; Case Else adds nothing. 複雑度2 is 7 because the If's Or adds one. Nesting 2
    // comes from the Select inside the For.
    const struct {
        const char *rule;
        const char *text;
        Expected expected;
    } cases[] = {
        {"an empty Sub: header and End are lines, not statements",
         "Sub A()\nEnd Sub\n",
         {2, 0, 0, 1, 1, 0, 0, 0, false}},
        {"block If with ElseIf and Else: one each for If and ElseIf, Else and End If are statements",
         "Sub A(x)\n    If x = 1 Then\n        y = 1\n    ElseIf x = 2 Then\n        y = 2\n    Else\n"
         "        y = 3\n    End If\nEnd Sub\n",
         {9, 7, 0, 3, 3, 1, 1, 0, false}},
        {"single-line If with Else: a decision, no block",
         "Sub A()\n    If x Then y = 1 Else y = 2\nEnd Sub\n",
         {3, 1, 0, 2, 2, 0, 0, 0, false}},
        {"a single-line If inside another: two decisions",
         "Sub A()\n    If a Then If b Then y = 1\nEnd Sub\n",
         {3, 1, 0, 3, 3, 0, 0, 0, false}},
        {"Select Case: each Case but Case Else, one clause however many values",
         "Sub A()\n    Select Case x\n    Case 1\n    Case 2, 3\n    Case Else\n    End Select\nEnd Sub\n",
         {7, 5, 0, 3, 3, 1, 0, 0, false}},
        {"For and For Each: one each; \"Next j, i\" closes both loops",
         "Sub A()\n    For i = 1 To 2\n        For Each j In c\n            s = s + 1\n    Next j, i\n"
         "    For k = 1 To 3\n        If c Then\n        End If\n    Next\nEnd Sub\n",
         {10, 8, 0, 5, 5, 2, 0, 0, false}},
        {"Do and Loop with While or Until, and While: one each; a bare Do ... Loop none",
         "Sub A()\n    Do While a\n    Loop\n    Do\n    Loop Until b\n    Do\n        Exit Do\n    Loop\n"
         "    While c\n    Wend\nEnd Sub\n",
         {11, 9, 0, 4, 4, 1, 0, 0, false}},
        {"IIf: one each, nested ones too",
         "Sub A()\n    y = IIf(a, 1, IIf(b, 2, 3))\nEnd Sub\n",
         {3, 1, 0, 3, 3, 0, 0, 0, false}},
        {"On Error GoTo a label: a decision, no jump; GoTo 0 neither; Resume Next alone is not On Error "
         "Resume Next; a label is no statement",
         "Sub A()\n    On Error GoTo Fail\n    x = 1\n    On Error GoTo 0\n    Exit Sub\nFail:\n    Resume Next\n"
         "End Sub\n",
         {8, 5, 0, 2, 2, 0, 0, 0, false}},
        {"GoSub and GoTo: jumps; line numbers stand before statements",
         "Sub A()\n10  GoSub Work\n20  GoTo Done\nWork:\n    Return\nDone:\nEnd Sub\n",
         {7, 3, 0, 1, 1, 0, 0, 2, false}},
        {"On Error Resume Next, here in a single-line If",
         "Sub A()\n    If x Then On Error Resume Next\nEnd Sub\n",
         {3, 1, 0, 2, 2, 0, 0, 0, true}},
        {"複雑度2: And, Or and Xor in the conditions of If, ElseIf, Do, Loop and While, not elsewhere",
         "Sub A()\n    If a And b Or c Then\n    ElseIf Not d Xor e Then\n    End If\n    Do While f And g\n"
         "    Loop Until h Or i\n    While j Or k\n    Wend\n    x = a And b\nEnd Sub\n",
         {10, 8, 0, 6, 12, 1, 0, 0, false}},
        {"comment lines: ' and Rem, a comment's continued lines; a continued statement is one line; a "
         "trailing comment leaves a line code",
         "Sub A()\n    ' one\n    Rem two\n    x = 1 + _\n        2\n    ' three _\n      still the comment\n"
         "    y = 2 ' trailing\nEnd Sub\n",
         {9, 2, 4, 1, 1, 0, 0, 0, false}},
        {"declarations are no executable lines; two statements on one line are one line",
         "Sub A()\n    Dim a As Long: a = 1\n    Const K = 1\n    Static s\n    x = 1: y = 2\nEnd Sub\n",
         {6, 2, 0, 1, 1, 0, 0, 0, false}},
        {"a Property Get: its parameters, optional ones too",
         "Public Property Get Item(ByVal i As Long, Optional k) As Variant\n    Item = i\nEnd Property\n",
         {3, 1, 0, 1, 1, 0, 2, 0, false}},
        {"nested blocks: With in If in For in Select, closed in turn",
         "Sub A()\n    Select Case x\n    Case 1\n        For i = 1 To 2\n            If a Then\n"
         "                With b\n                    .c = 1\n                End With\n            End If\n"
         "        Next\n    End Select\n    With d\n    End With\nEnd Sub\n",
         {14, 12, 0, 4, 4, 4, 0, 0, false}},
        {"a procedure left without its End ends before the next header",
         "Sub A()\n    x = 1\n\nSub B()\n    y = 1\nEnd Sub\n",
         {3, 1, 0, 1, 1, 0, 0, 0, false}},
        {"the README's example",
         "Public Function Price(ByVal code As String, qty As Long) As Currency   ' 引数 2\n"
         "    ' the list price, less the discount                                 ' コメント行\n"
         "    Dim p As Currency                                                    ' a declaration: no 実行行\n"
         "    On Error GoTo Fail                                                   ' 複雑度 +1\n"
         "    If code = \"\" Or qty <= 0 Then Exit Function                         ' 複雑度 +1, 複雑度2 +1 (Or)\n"
         "    For i = 1 To qty                                                     ' 複雑度 +1, ネスト 1\n"
         "        Select Case code                                                 ' ネスト 2\n"
         "        Case \"A\", \"B\": p = p + 10                                        ' 複雑度 +1\n"
         "        Case Else: p = p + IIf(qty > 9, 8, 9)                            ' 複雑度 +1 (IIf)\n"
         "        End Select\n"
         "    Next\n"
         "    Price = p\n"
         "    Exit Function\n"
         "Fail:                                                                    ' a label: no 実行行\n"
         "    Price = 0\n"
         "End Function\n",
         {16, 11, 1, 6, 7, 2, 2, 0, false}},
        {"a name after '.' is no keyword",
         "Sub A()\n    obj.If = 1\n    rs!While = 2\nEnd Sub\n",
         {4, 2, 0, 1, 1, 0, 0, 0, false}},
    };
    // A fresh CodeMetrics for each case keeps one case's procedures out of the next case's
    // front().
    for (const auto &c : cases) {
        CodeMetrics metrics;
        const ProcedureMetrics m = FirstProcedure(c.text, metrics);
        const Expected &e = c.expected;
        EXPECT_EQ(m.lines, e.lines) << c.rule;
        EXPECT_EQ(m.codeLines, e.codeLines) << c.rule;
        // In the comment case, 4 comment lines: ' one, Rem two, and ' three _ with its continued
        // line. The 2 code lines are the continued x = 1 + _ (counted once) and y = 2 with its
        // trailing comment.
        EXPECT_EQ(m.commentLines, e.commentLines) << c.rule;
        // In the 複雑度2 case, complexity 6 is 1 plus If, ElseIf, Do While, Loop Until and While.
        // 複雑度2 adds And and Or in the If, Xor, the Do's And, the Loop's Or and the While's Or,
        // giving 12. The And in the assignment adds nothing.
        EXPECT_EQ(m.complexity, e.complexity) << c.rule;
        EXPECT_EQ(m.complexity2, e.complexity2) << c.rule;
        // In the nested case, Select, For, If and With give depth 4. The later With d reaches only
        // 1, so the deepest point is kept.
        EXPECT_EQ(m.nesting, e.nesting) << c.rule;
        EXPECT_EQ(m.parameters, e.parameters) << c.rule;
        // GoSub and GoTo count as jumps, giving 2 in their case. On Error GoTo counts as a
        // decision and not as a jump.
        EXPECT_EQ(m.jumps, e.jumps) << c.rule;
        EXPECT_EQ(m.resumeNext, e.resumeNext) << c.rule;
    }
}

// Unclosed blocks, stray closers and hostile statements give figures, never a failure.
TEST(Metrics, BrokenCodeStillGivesFigures)
{
    // The texts are closers without openers, blocks left open at the end of the text, keywords
    // with nothing after them, and a header cut off inside its parameter list.
    for (const char *text : {"Sub A()\n    End If\n    Next\n    Loop\n    Wend\nEnd Sub\n",
                             "Sub A()\n    If a Then\n        For i = 1 To 2\n",
                             "Sub A()\n    If\n    Case\n    IIf(\n", "Function F(\n"}) {
        CodeMetrics metrics;
        const ProcedureMetrics m = FirstProcedure(text, metrics);
        EXPECT_TRUE(m.Measured()) << text;
        // As the empty Sub case shows, complexity starts at 1 for the procedure itself. Stray End
        // If or Next lines must not push nesting below 0.
        EXPECT_GE(m.complexity, 1) << text;
        EXPECT_GE(m.nesting, 0) << text;
    }
}
