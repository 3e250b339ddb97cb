#pragma once
// The designer: a modal window over one project showing its list columns
// and text objects (list_design.h says what is edited and how it is written
// back), with the variables and fields the caller defined to pick names
// from. Saving checks every expression (it must read, and use only those
// names) and writes the project in its own format.
//
// Controls: GridColumns (Titolo, Larghezza mm, Espressione, Allineamento:
// "Sinistra", "Centro", "Destra"), ButtonAddColumn, ButtonRemoveColumn,
// ButtonColumnUp, ButtonColumnDown; GridTexts (Testo, Livello: "Tutte le
// pagine", "Prima pagina", "Pagine seguenti", Posizione mm: "left; top;
// right; bottom"), ButtonAddText, ButtonRemoveText; ListNames,
// ButtonInsertName (appends the chosen name to the expression being
// edited); ButtonSave, ButtonCancel.
#include "reportengine/language_file.h"
#include "reportengine/list_design.h"
#include "ui/form.h"

#include <QStringList>

class QListWidget;
class QTableWidget;

namespace reportengine {

class DesignerWindow : public ui::Form {
    Q_OBJECT
public:
    DesignerWindow(QWidget* owner, const LanguageTexts& texts, ProjectFile project, const QString& path);

    void setNames(const QStringList& variables, const QStringList& fields);
    // What the tables hold now; false with an Italian reason when a width,
    // layer or position cannot be read.
    bool design(ListDesign& out, QString& error) const;
    // Checks and writes the project; false (after telling the user why)
    // when it is not saved.
    bool save();

private:
    void fillColumns(const QList<DesignColumn>& columns);
    void fillTexts(const QList<DesignText>& texts);
    void moveColumn(int by);
    void insertName();

    ProjectFile project_;
    QString path_;
    QStringList names_;
    QList<int> columnSources_;
    QList<int> textSources_;
    QTableWidget* columns_;
    QTableWidget* texts_;
    QListWidget* nameList_;
    const LanguageTexts& languageTexts_;
};

} // namespace reportengine
