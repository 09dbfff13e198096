#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orva {

class Dataset;
namespace workbook {
class Workbook;
}

// "导入Excel": the shared first step of every spreadsheet import. The caller sets ImportKind
// (and ImportSubKind) before showing it; after OK, FileName and SheetName hold the choice and
// Workbook() is open on the chosen file, so the caller reads the sheet with
// Query("select * from [" + SheetName + "]").
class TForm_SelExcel : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_SelExcel(QWidget *owner = nullptr);
    ~TForm_SelExcel() override;

    int ImportKind = 0;
    int ImportSubKind = 0;
    // Set on OK only.
    std::string FileName;
    std::string SheetName;

    // The open workbook (the dialog's "connection"); null until a browse or OK opened one.
    const workbook::Workbook *Workbook() const { return m_workbook.get(); }
    // The dialog's query: "select * from [<sheet>$]" on the open workbook. Raises OrvaError.
    Dataset Query(const std::string &sql) const;

    // The file dialog's filter.
    static const char *FileFilter();

public slots:
    void btnBrowseClick();
    void btnOKClick();
    void btnCancelClick();
    void lblTemplateClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    // Opens the workbook (the 97–2003 reader, then the 2007+ reader); on failure shows the
    // format message and returns false, leaving the previous workbook in place.
    bool OpenWorkbook(const std::string &path);

    QLineEdit *m_edtFile = nullptr;
    QPushButton *m_btnBrowse = nullptr;
    QComboBox *m_cbbSheet = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_lblTemplate = nullptr;
    QLabel *m_lblHint1 = nullptr;
    QLabel *m_lblHint2 = nullptr;
    QLabel *m_lblSubHint = nullptr;
    std::unique_ptr<workbook::Workbook> m_workbook;
};

// An information message of the workbook dialogs: the host's notice window (kind 9, 400 × 300).
void ShowImportNotice(const std::string &text);

} // namespace orva
