#pragma once

#include "analysis/Assessment.h"

#include <QDialog>

#include <memory>
#include <vector>

class ProcedureList;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "プロジェクトの概要": the assessment of the project shown (analysis/Assessment.h) in a window of
// its own beside the main window: one tab per table, and charts (Qt Charts) where a picture says
// more than a table. A row with a place leads there (PlaceChosen): a click or Enter on it.
class frmAssessment final : public QDialog {
    Q_OBJECT

public:
    explicit frmAssessment(QWidget *parent = nullptr);

    // Shows the assessment of a load (null: none, the tables empty). procedures and metrics are the
    // load's and must outlive their use here, until the next call.
    void SetAssessment(std::shared_ptr<const Assessment> assessment, const ProcedureList *procedures,
                       const std::vector<ProcedureMetrics> *metrics);

signals:
    void PlaceChosen(const AssessmentPlace &place);

protected:
    void changeEvent(QEvent *event) override;

private:
    // Every tab anew from the assessment, in the language installed now.
    void Fill();
    QTreeWidget *AddTable(const char *objectName, const char *title, const QStringList &headings);
    QTreeWidgetItem *AddRow(QTreeWidget *table, QTreeWidgetItem *parent, const QStringList &cells,
                            const AssessmentPlace *place = nullptr);
    void AddCharts();
    QString PlaceText(const AssessmentPlace &place) const;

    QTabWidget *mTabs = nullptr;
    std::shared_ptr<const Assessment> mAssessment;
    const ProcedureList *mProcedures = nullptr;
    const std::vector<ProcedureMetrics> *mMetrics = nullptr;
    // The place of each row that has one, by the number its item holds.
    std::vector<AssessmentPlace> mPlaces;
};
