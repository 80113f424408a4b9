#pragma once

#include <array>

class ColourStrip;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QWidget;
class SourceView;
class ViewPanel;

// The widgets each part of the window owns, handed to it when it is made; a part sees no other.
struct NavigatorWidgets { // TreeNavigator
    QTreeView &tree;
    QTreeView &list;
    QMenu &treeMenu; // the Tree menu, also the tree's context menu
    QMenu &listMenu; // the procedure list's context menu
};
struct FindWidgets { // FindBar
    QLineEdit &field;
    QLabel &matches;
};
struct SourceWidgets { // SourcePane
    QWidget &pane;
    QLabel &file;
    SourceView &text;
    QMenu &menu; // the lines' context menu
    QWidget &referencesPanel;
    QLabel &referencesTitle;
    QToolButton &closeReferences;
    QTreeWidget &references;
};
struct OptionWidgets { // ViewOptions
    ColourStrip &colours;
    std::array<ViewPanel *, 7> panels;
    // Painted in the page's colour.
    QTreeView &tree;
    QWidget &backdrop;
};
