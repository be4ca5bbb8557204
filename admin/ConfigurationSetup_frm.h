#pragma once

#include "CompanyProfile.h"

#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSqlQueryModel;
class QTabWidget;

namespace orv {

class DataGrid;
class Prompter;
struct Session;

// "Company Profile": the house's companies, its contact data, the tax authority's
// connection, the network copy of backups, the window style, and any configuration item.
class TConfigurationSetup_frm : public QDialog {
    Q_OBJECT
public:
    // orderAddress: where "Order Now" mails the house's order.
    TConfigurationSetup_frm(Session& session, Prompter& prompter, quint8 databaseKey,
                            const QString& orderAddress, QWidget* parent = nullptr);

    // Reads what the screen shows; false when that failed (the failure was shown).
    bool load();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct FirmBoxes {
        QCheckBox* inUse = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* shortName = nullptr;
        QLineEdit* regNo = nullptr;
        QLineEdit* pan = nullptr; // companies 1 to 3
        QCheckBox* store = nullptr;
        QLineEdit* count = nullptr;
    };

    void buildForm();
    QWidget* buildCompanyTab();
    QWidget* buildAdditionTab();
    QWidget* buildIrdTab();
    QWidget* buildListTab();
    QWidget* buildBackupTab();
    QWidget* buildSideArea();
    void buildMenu();
    void guard(QObject* sender, void (TConfigurationSetup_frm::*slot)());

    void fill(const CompanyProfile& profile);
    CompanyProfile profile() const;
    // A company out of use keeps only its name: its other boxes wait until it is in use.
    void followUse(FirmBoxes& f);
    // The captions the checks name company n's boxes by.
    static void nameBoxes(FirmBoxes& f, int n);
    void nameEdited(int firm, const QString& text);
    void changeFirmName();
    void save();
    void saveIrd();
    void saveBackup();
    void changeTheme();
    void itemChosen(int index);
    // Asks, then saves the item's value as typed in box; false when it was refused, the
    // user said No or it failed (said).
    bool confirmUpdate(const QString& item, QLineEdit* box);
    void updateValue();
    void loadList();
    void placeEditor();
    void moveEditor(int rows);
    void editorEntered();
    void hideEditor();
    void orderNow();

    Session& m_session;
    Prompter& m_prompter;
    quint8 m_key;
    QString m_orderAddress;
    bool m_namesUnlocked = false;

    // The configuration editor's items, read once at opening.
    QStringList m_items;
    QStringList m_values;
    QStringList m_descriptions;

    std::array<FirmBoxes, CompanyProfile::kFirms> m_firms;
    QTabWidget* PageControl1 = nullptr;
    QLineEdit* txtaddress = nullptr;
    QLineEdit* txttel = nullptr;
    QLineEdit* txtmobile = nullptr;
    QLineEdit* txtemail = nullptr;
    QLineEdit* txtweb = nullptr;
    QLineEdit* txtvenue = nullptr;
    QLineEdit* txtsuper = nullptr;
    QLineEdit* txtbackup = nullptr;
    QComboBox* cbotype = nullptr;
    QComboBox* cboCompileType = nullptr;
    QComboBox* cboDos2visual = nullptr;
    QGroupBox* grpbulk1 = nullptr;
    QGroupBox* grpbulk2 = nullptr;
    QLabel* lblorder = nullptr;
    QPushButton* btnok = nullptr;
    QPushButton* btnok2 = nullptr;

    QComboBox* cboirdsync = nullptr;
    QLineEdit* txtirduser = nullptr;
    QLineEdit* txtirdpw = nullptr;
    QLineEdit* txtirdurl = nullptr;
    QLineEdit* txtcbmsurl = nullptr;
    QLineEdit* txtirdstart = nullptr;
    QPushButton* btnirdsave = nullptr;

    QLineEdit* txtsearch = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QSqlQueryModel* m_list = nullptr;
    QLineEdit* txtnew_value = nullptr;

    QLineEdit* txtdrive = nullptr;
    QLineEdit* txtpath = nullptr;
    QLineEdit* txtusername = nullptr;
    QLineEdit* txtpw = nullptr;
    QComboBox* txtnetowrk_backup = nullptr;
    QLabel* lblshare = nullptr;
    QPushButton* btnbackupsave = nullptr;

    QComboBox* cboitem = nullptr;
    QLineEdit* txtvalue = nullptr;
    QPlainTextEdit* txtdescription = nullptr;
    QPushButton* btnupdate = nullptr;
    QComboBox* cbotheme = nullptr;
    QPushButton* btntheme = nullptr;
    QPushButton* btnclose = nullptr;
};

} // namespace orv
