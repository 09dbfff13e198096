/*
 * Implements the production interaction on Qt. Each call converts the module's enums and strings
 * to Qt types, runs the matching standard dialog or desktop service, and converts the result back.
 */
#include "ui/qtinteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace orva {

namespace {

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// None and any value outside the enum give no icon.
QMessageBox::Icon ToQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // A value outside the enum gets a single Ok button.
    return QMessageBox::Ok;
}

// Picks the Enter button. Second chooses the negative button, but a one-button Ok box keeps Ok.
QMessageBox::StandardButton DefaultOf(MessageButtons buttons, MessageDefault defaultButton)
{
    const bool second = defaultButton == MessageDefault::Second;
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return second ? QMessageBox::Cancel : QMessageBox::Ok;
    case MessageButtons::YesNo:
    // A three-button question defaults to No, not Cancel, when the second button is asked for.
    case MessageButtons::YesNoCancel: return second ? QMessageBox::No : QMessageBox::Yes;
    }
    return QMessageBox::Ok;
}

} // namespace

MessageAnswer QtInteraction::MessageBox(QWidget *owner, MessageIcon icon, MessageButtons buttons,
                                        const std::string &title, const std::string &text,
                                        MessageDefault defaultButton)
{
    QMessageBox box(ToQt(icon), Q(title), Q(text), ToQt(buttons), owner);
    box.setDefaultButton(DefaultOf(buttons, defaultButton));
    // Yes, No and Cancel map directly. Ok and every other result fall through to the mapping
    // below.
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: break;
    }
    // Closing a box with the window button counts as its escape answer.
    if (buttons == MessageButtons::YesNo)
        return MessageAnswer::No;
    // A one-button box answers Ok however it was closed.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // For OkCancel: Ok only when its Ok button was clicked, otherwise Cancel.
    return box.clickedButton() == box.button(QMessageBox::Ok) ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

std::string QtInteraction::OpenFileName(QWidget *owner, const std::string &caption, const std::string &directory,
                                        const std::string &filter)
{
    // Qt returns an empty string on cancel, which passes through as the cancel result.
    return QFileDialog::getOpenFileName(owner, Q(caption), Q(directory), Q(filter)).toStdString();
}

std::string QtInteraction::SaveFileName(QWidget *owner, const std::string &caption, const std::string &directory,
                                        const std::string &filter)
{
    return QFileDialog::getSaveFileName(owner, Q(caption), Q(directory), Q(filter)).toStdString();
}

bool QtInteraction::ShellOpen(const std::string &target)
{
    const QString text = Q(target);
    // An existing path becomes a local-file URL so it is not parsed as a web address. Other text
    // goes through Qt's user-input parsing.
    const QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
    return QDesktopServices::openUrl(url);
}

void QtInteraction::SetClipboardText(const std::string &text)
{
    // Nothing is copied when no clipboard object is returned.
    if (QClipboard *clipboard = QApplication::clipboard())
        clipboard->setText(Q(text));
}

int QtInteraction::RunModal(QDialog &dialog)
{
    return dialog.exec();
}

} // namespace orva
