#pragma once

#include "host/db/noticerequest.h"

#include <QWidget>

namespace orva::host {

// The host's common notice window: a small non-blocking window of the requested size with the
// caption and the text, closed by its button. It deletes itself when closed.
class NoticeWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit NoticeWindow(const NoticeRequest &request, QWidget *owner = nullptr);

    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace orva::host
