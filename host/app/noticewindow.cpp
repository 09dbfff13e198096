/*
 * Builds a top-level, always-on-top notice window from a NoticeRequest. It uses a fixed caption
 * when the request's caption is empty, a checked size, a centred word-wrapped selectable label,
 * and one default button whose click closes the window, which then deletes itself.
 */
#include "host/app/noticewindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva::host {

NoticeWindow::NoticeWindow(const NoticeRequest &request, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), m_text(QString::fromStdString(request.text))
{
    setObjectName("NoticeWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(request.caption.empty() ? QStringLiteral("提示") : QString::fromStdString(request.caption));
    // 400 × 300 is what the module asks for its information notices; guard against nonsense sizes.
    const int width = request.width >= 120 && request.width <= 4000 ? request.width : 400;
    // Each dimension falls back on its own: a request of 50 × 500 becomes 400 × 500.
    const int height = request.height >= 80 && request.height <= 4000 ? request.height : 300;
    resize(width, height);

    auto *label = new QLabel(m_text, this);
    label->setObjectName("lblNoticeText");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("btnNoticeClose");
    ok->setDefault(true);
    // Closing rather than hiding lets WA_DeleteOnClose free the window.
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label, 1);
    layout->addLayout(buttons);
}

} // namespace orva::host
