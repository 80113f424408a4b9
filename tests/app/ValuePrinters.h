/*
 * QCOMPARE finds these toString overloads for the compared type and prints both sides when they
 * differ. A CommandState is printed as the names of the members that are on, followed by its
 * panels as a string of 1s and 0s. A WindowSettings is printed by passing a SettingWriter to
 * WindowSettings::Describe, which calls it once for each setting with the setting's key and value.
 * The overload that receives the call is chosen by the value's type. Each toString returns a
 * qstrdup copy, because QTest frees the text with delete[].
 */
#pragma once

// How QCOMPARE prints the window's values when they differ: every member by name, so that a
// failed comparison of a whole value says which member it was.

#include "app/CommandState.h"
#include "app/WindowSettings.h"

#include <QStringList>
#include <QtTest>

// Only the members that are on are named, so a name missing from one side means that member is
// false there.
inline char *toString(const CommandState &state)
{
    QStringList on;
    const auto note = [&on](const char *name, bool value) {
        if (value)
            on.append(QLatin1String(name));
    };
    note("open", state.open);
    note("recent", state.recent);
    note("refresh", state.refresh);
    note("text", state.text);
    note("html", state.html);
    note("expand", state.expand);
    note("compless", state.compless);
    note("jump", state.jump);
    note("editor", state.editor);
    note("callGraph", state.callGraph);
    note("overview", state.overview);
    note("csv", state.csv);
    note("back", state.back);
    note("forward", state.forward);
    note("colours", state.colours);
    note("calls", state.calls);
    QString panels;
    for (const bool panel : state.panels)
        panels += panel ? u'1' : u'0';
    return qstrdup(qPrintable(QStringLiteral("on: %1; panels %2").arg(on.join(u' '), panels)));
}

namespace ValuePrinting {

// One setting as "Key=value", as WindowSettings::Describe names it.
struct SettingWriter {
    // The caller's list, which Add appends to.
    QStringList &lines;

    void operator()(const char *key, const QString &value) const { Add(key, u'"' + value + u'"'); }
    void operator()(const char *key, bool value) const { Add(key, value ? "true" : "false"); }
    // Hex without a prefix.
    void operator()(const char *key, WinColour value) const { Add(key, QString::number(value, 16)); }
    void operator()(const char *key, CallReading value) const
    {
        Add(key, value == CallReading::Code ? "code" : "text");
    }
    // The two extra ints are ignored; only the value is printed.
    void operator()(const char *key, int value, int, int) const { Add(key, QString::number(value)); }
    void operator()(const char *key, const QStringList &value) const { Add(key, value.join(u'|')); }
    // Bytes as lowercase hex.
    void operator()(const char *key, const QByteArray &value) const { Add(key, QString::fromLatin1(value.toHex())); }
    void Add(const char *key, const QString &value) const { lines.append(QLatin1String(key) + u'=' + value); }
};

} // namespace ValuePrinting

inline char *toString(const WindowSettings &settings)
{
    QStringList lines;
    WindowSettings::Describe(settings, ValuePrinting::SettingWriter{lines});
    return qstrdup(qPrintable(lines.join(QLatin1String(", "))));
}
