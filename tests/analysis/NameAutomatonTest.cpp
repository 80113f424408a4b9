/*
 * Checks NameAutomaton, which reports which of a list of numbered names occur in a text. Both
 * tests follow the same order of calls: add every name with AddName, call Build once, then search.
 * The first test uses fixed names that overlap, nest, repeat, begin with a blank or hold
 * characters outside the Basic Multilingual Plane. The second compares the automaton with
 * QString::contains on random names and texts, including FindNamesIn's second callback for names
 * that directly follow a blank.
 */
#include "analysis/NameAutomaton.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>
#include <set>

namespace {

// The names found in text, as the set of their numbers.
std::set<int> Found(NameAutomaton &automaton, const QString &text)
{
    std::set<int> found;
    // The callback fails the test if one search reports a number twice, so the returned set also
    // shows that each name comes at most once.
    automaton.FindNames(text, [&](int name) { EXPECT_TRUE(found.insert(name).second) << "reported twice"; });
    return found;
}

} // namespace

TEST(NameAutomaton, FindsOverlappingNestedAndRepeatedNames)
{
    NameAutomaton automaton;
    // "Init" lies inside "InitAll", and "nitA" spans its middle. " Init" begins with a blank,
    // "modA.Init" holds a dot and "Total@" an "@". "𠮷" is a surrogate pair in UTF-16.
    const QStringList names = {"Init", "InitAll", "nitA", " Init", "modA.Init", "A", "計算", "Total@", "𠮷"};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(automaton.AddName(names[i]), i);
    EXPECT_EQ(automaton.AddName(u"InitAll"), 1); // the same name keeps its number
    automaton.Build();

    // In "Call InitAll", five names end at different places: Init, InitAll, nitA, " Init" and A.
    // "x = init" finds nothing, so matching is case sensitive. "Init" twice in one text still
    // gives number 0 only once.
    struct Case {
        QString text;
        std::set<int> expected;
    } cases[] = {
        {"Call InitAll", {0, 1, 2, 3, 5}},
        {"modA.Init: modA.Init", {0, 4, 5}},
        {"x = init", {}},
        {"Init\r\nInit\r\n", {0}},
        {"s = \"計算\" & Total@()", {6, 7}},
        {"𠮷野", {8}},
        {"", {}},
    };
    // Each name a search is expected to report must also answer true to WasFound afterwards.
    for (const Case &c : cases) {
        EXPECT_EQ(Found(automaton, c.text), c.expected) << c.text.toStdString();
        for (const int name : c.expected)
            EXPECT_TRUE(automaton.WasFound(name));
    }
}

TEST(NameAutomaton, AgreesWithSubstringSearchOnRandomNamesAndTexts)
{
    // A small alphabet makes many names suffixes and prefixes of one another; with a blank in it,
    // names hold blanks too.
    for (const QString alphabet : {QStringLiteral("ab. 計"), QStringLiteral("ab.計")}) {
        // A fixed seed draws the same names and texts on every run, so a failure repeats.
        std::mt19937 engine(7);
        const auto randomText = [&](int length) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += alphabet.at(static_cast<int>(engine() % alphabet.size()));
            return text;
        };
        for (int round = 0; round < 200; ++round) {
            NameAutomaton automaton;
            QStringList names;
            for (int n = 0; n < 30; ++n) {
                const QString name = randomText(1 + static_cast<int>(engine() % 5));
                // AddName gives a name already added its old number, so only a name whose number
                // equals the list's size is new and kept; names[n] then holds the name numbered n.
                if (automaton.AddName(name) == names.size())
                    names << name;
            }
            automaton.Build();
            for (int t = 0; t < 20; ++t) {
                // Lengths run from 0 to 39, so the empty text is drawn too.
                const QString text = randomText(static_cast<int>(engine() % 40));
                std::set<int> expected;
                std::set<int> expectedAfterBlank;
                for (int n = 0; n < names.size(); ++n) {
                    if (text.contains(names[n]))
                        expected.insert(n);
                    // A name counts as after a blank when the text holds a blank directly followed
                    // by the whole name.
                    if (text.contains(u' ' + names[n]))
                        expectedAfterBlank.insert(n);
                }
                ASSERT_EQ(Found(automaton, text), expected) << text.toStdString();
                std::set<int> afterBlank;
                // Only FindNamesIn's second callback is checked here, after BeginSearch; the first
                // callback is given a lambda that does nothing.
                automaton.BeginSearch();
                automaton.FindNamesIn(
                    text, [](int) {}, [&](int name) { afterBlank.insert(name); });
                ASSERT_EQ(afterBlank, expectedAfterBlank) << text.toStdString();
            }
        }
    }
}
