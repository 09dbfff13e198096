#pragma once

#include <QDialog>

#include <string>

class QFormLayout;
class QVBoxLayout;

namespace orva {
class DataService;
}

namespace orva::host {

// The frame of the shell's master-data editors: the fields in a form layout, "保存[&S]" and
// "取消[&C]". Saving runs the subclass's check — a problem is an information notice in the
// host's notice window and focuses the field — then its save; a server error is a notice too and
// the editor stays open. A saved editor closes with Accepted and keeps the record's key.
class MasterDataEditDialog : public QDialog
{
    Q_OBJECT
public:
    MasterDataEditDialog(DataService &service, QWidget *owner, const QString &objectName, const QString &title);

    void btnSaveClick();
    long long savedId() const { return m_savedId; }

protected:
    // The first problem ("" when none) and the field it concerns.
    virtual std::string CheckInput(QWidget *&focus) = 0;
    // Writes the record; returns its key.
    virtual long long SaveRecord() = 0;

    DataService &service() { return m_service; }
    QFormLayout *fields() const { return m_fields; }
    QVBoxLayout *body() const { return m_body; } // below the fields: tables of the record's parts
    // The host's information notice (kind 9, 400 × 300), captioned with the application title.
    void Tell(const std::string &text);

private:
    DataService &m_service;
    QFormLayout *m_fields = nullptr;
    QVBoxLayout *m_body = nullptr;
    long long m_savedId = 0;
};

} // namespace orva::host
