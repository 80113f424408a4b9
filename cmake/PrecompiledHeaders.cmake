# kestrune_precompile_headers(TARGET KIND...): with KESTRUNE_PCH, the target's sources are compiled
# with the headers most of them include precompiled once for the target. KIND names sets: core
# (Qt Core and the standard library), gui (Qt Widgets), gtest (GoogleTest), qttest (Qt Test).
# A precompiled header pays for itself on targets of several sources; a target of one or two gains
# nothing from one of its own.
set(kestrune_pch_core <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QSet> <QString>
                      <QStringList> <QStringView> <algorithm> <cstdint> <functional> <memory> <optional> <span>
                      <utility> <vector>)
set(kestrune_pch_gui <QAction> <QApplication> <QHeaderView> <QLabel> <QLineEdit> <QMenu> <QPushButton> <QTimer>
                     <QTreeView> <QWidget>)
set(kestrune_pch_gtest <gtest/gtest.h>)
set(kestrune_pch_qttest <QtTest>)

function(kestrune_precompile_headers target)
  if(NOT KESTRUNE_PCH)
    return()
  endif()
  set(headers)
  foreach(kind IN LISTS ARGN)
    list(APPEND headers ${kestrune_pch_${kind}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
