#pragma once
// The two frames under the journal grid: the browse frame shows the current
// movement read-only with the command buttons; the edit frame takes a new
// or changed movement.
#include <QFrame>

class QLineEdit;
class QPushButton;

namespace ui { class DBEdit; class DataSource; }

namespace cashbook {


class TVrunPNotaEdit1Frame : public QFrame {
    Q_OBJECT
public:
    explicit TVrunPNotaEdit1Frame(QWidget* parent = nullptr);
    void setDataSource(ui::DataSource* source);

    ui::DBEdit* EditID = nullptr;
    ui::DBEdit* EditData = nullptr;
    ui::DBEdit* EditDescrizione = nullptr;
    ui::DBEdit* EditEntrata = nullptr;
    ui::DBEdit* EditUscita = nullptr;
    ui::DBEdit* EditProgressivo = nullptr;
    QPushButton* ButtonNuovo = nullptr;
    QPushButton* ButtonEditX = nullptr;
    QPushButton* ButtonElimina = nullptr;
    QPushButton* ButtonImportFile = nullptr;
    QPushButton* ButtonChiudi = nullptr;
};

class TVrunPNotaEdit2Frame : public QFrame {
    Q_OBJECT
public:
    explicit TVrunPNotaEdit2Frame(QWidget* parent = nullptr);

    QLineEdit* EditID = nullptr;
    QLineEdit* EditData = nullptr;
    QLineEdit* EditDescrizione = nullptr;
    QLineEdit* EditEntrata = nullptr;
    QLineEdit* EditUscita = nullptr;
    QLineEdit* EditProgressivo = nullptr;
    QPushButton* ButtonID = nullptr;
    QPushButton* ButtonData = nullptr;
    QPushButton* ButtonDescrizione = nullptr;
    QPushButton* ButtonEntrata = nullptr;
    QPushButton* ButtonUscita = nullptr;
    QPushButton* ButtonProgressivo = nullptr;
    QPushButton* ButtonMemorizza = nullptr;
    QPushButton* ButtonAnnula = nullptr;
};

} // namespace cashbook
