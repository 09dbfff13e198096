/*
 * Runs the match preview for one order or a sample of recent orders on a worker thread and shows
 * the outcome. A click resolves the input to trade ids, and Start puts them in a new Job shared
 * with a QThread that runs WarehouseMatchPreview. A timer polls the Job's atomic counters for the
 * progress label. When the thread ends, Finish takes the verdicts and configs, or reports the
 * error or the cancel, and fills the explanation tree and, for a sample, the tabs. Whether m_job
 * is set is the busy state: it blocks a new run until Finish clears it.
 */
#include "warehouse/form_warehousematchpreview.h"

#include "session/hostrecord.h"
#include "ui/interaction.h"
#include "warehouse/warehousematchexplain.h"
#include "warehouse/warehousematchpreview.h"

#include "orva/error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orva {

using namespace warehousematch;

namespace {

// Item role holding a row's trade id; the selection handler reads it back to find the row's
// verdict.
constexpr int TradeRole = Qt::UserRole;

QString U(const char *text)
{
    return QString::fromUtf8(text);
}
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

QTreeWidget *List(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    return list;
}

QString VerdictWord(Verdict verdict)
{
    switch (verdict) {
    case Verdict::True: return U("成立");
    case Verdict::False: return U("不成立");
    case Verdict::Error: return U("出错");
    }
    return {};
}

QString EffectWord(ExceptionEffect effect)
{
    switch (effect) {
    case ExceptionEffect::Applies: return U("适用");
    case ExceptionEffect::DoesNotApply: return U("不适用");
    case ExceptionEffect::DependsOnStock: return U("取决于库存");
    case ExceptionEffect::Outranked: return U("已被更优先的例外取代");
    }
    return {};
}

QString Headline(const MatchVerdict &v)
{
    // For example, trade 1024 with number T1 gives "订单 1024（T1）"; an empty number drops the
    // bracket part.
    const QString order = U("订单 %1%2").arg(v.tradeId).arg(v.tradeNo.empty() ? QString() : U("（%1）").arg(Q(v.tradeNo)));
    // The checks go from the earliest stop: order missing, no template, no rule chosen, then the
    // full chain. Only a chosen rule reaches the warehouse names.
    if (!v.orderFound)
        return order + U("：订单不存在");
    if (v.templateId == 0)
        return order + U("：没有适用的模板，未匹配");
    if (v.chosenBillId == 0)
        return order + U("：模板「%1」，未匹配").arg(Q(v.templateName));
    QString text = order + U("：模板「%1」，规则「%2」→ 仓库「%3」").arg(Q(v.templateName), Q(v.chosenRuleName), Q(v.warehouseName));
    // The exception part is added only when exception handling moved the order to a different
    // warehouse than the rule picked.
    if (v.finalWarehouseId != v.warehouseId)
        text += U("；例外处理后 → 仓库「%1」").arg(Q(v.finalWarehouseName));
    return text;
}

} // namespace

// What the worker thread and the form share: the request, the cancel flag, progress and result.
struct TForm_WarehouseMatchPreview::Job
{
    std::vector<long long> trades;
    bool sample = false;
    // Atomic because the form reads done and total from its timer, and sets cancel from a button,
    // while the worker is writing them.
    std::atomic<bool> cancel{false};
    std::atomic<long long> done{0};
    std::atomic<long long> total{0};
    // Written by the worker before it ends, read by the form after.
    bool completed = false;
    std::string error;
    std::vector<MatchVerdict> verdicts;
    std::vector<TemplateConfig> configs;
};

TForm_WarehouseMatchPreview::TForm_WarehouseMatchPreview(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_WarehouseMatchPreview");
    setWindowTitle(U("匹配预览"));
    resize(1100, 680);
    auto *layout = new QVBoxLayout(this);

    auto *inputs = new QHBoxLayout;
    inputs->addWidget(new QLabel(U("订单："), this));
    edtOrder = new QLineEdit(this);
    edtOrder->setObjectName("edtOrder");
    edtOrder->setPlaceholderText(U("订单编号或订单ID"));
    edtOrder->setMaxLength(50);
    inputs->addWidget(edtOrder);
    btnPreview = new QPushButton(U("预览"), this);
    btnPreview->setObjectName("btnPreview");
    inputs->addWidget(btnPreview);
    inputs->addSpacing(24);
    inputs->addWidget(new QLabel(U("店铺："), this));
    cbbShop = new QComboBox(this);
    cbbShop->setObjectName("cbbShop");
    inputs->addWidget(cbbShop);
    btnRecent = new QPushButton(U("最近订单"), this);
    btnRecent->setObjectName("btnRecent");
    btnRecent->setToolTip(U("按所选店铺最近的 %1 个订单预览").arg(kRecentOrders));
    inputs->addWidget(btnRecent);
    btnCancel = new QPushButton(U("取消"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setEnabled(false);
    inputs->addWidget(btnCancel);
    inputs->addStretch();
    layout->addLayout(inputs);

    lblVerdict = new QLabel(this);
    lblVerdict->setObjectName("lblVerdict");
    lblVerdict->setWordWrap(true);
    lblVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblVerdict);

    auto *splitter = new QSplitter(this);
    tvExplain = new QTreeWidget(splitter);
    tvExplain->setObjectName("tvExplain");
    tvExplain->setHeaderLabels({U("规则 / 条件"), U("结论")});
    tvExplain->header()->setStretchLastSection(false);
    tvExplain->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    pcSample = new QTabWidget(splitter);
    pcSample->setObjectName("pcSample");
    lvWarehouseCount = List(pcSample, "lvWarehouseCount", {U("仓库"), U("订单数")});
    pcSample->addTab(lvWarehouseCount, U("仓库 → 订单数"));
    lvSampleOrders = List(pcSample, "lvSampleOrders", {U("订单"), U("仓库"), U("规则")});
    pcSample->addTab(lvSampleOrders, U("订单"));
    lvUnmatched = List(pcSample, "lvUnmatched", {U("订单"), U("模板")});
    pcSample->addTab(lvUnmatched, U("未匹配"));
    lvUnreached = List(pcSample, "lvUnreached", {U("编号"), U("策略名称"), U("优先级"), U("仓库")});
    pcSample->addTab(lvUnreached, U("未命中规则"));
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    auto *hints = new QLabel(U("*存在多个仓库匹配策略规则优先级一致的情况，优先匹配编号小的策略    *值越大优先级越高    "
                               "*匹配规则的例外处理优先级高于仓库的例外处理"),
                             this);
    hints->setStyleSheet("color: #c00000");
    layout->addWidget(hints);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName("lblProgress");
    layout->addWidget(lblProgress);

    m_progressTimer = new QTimer(this);
    // The label is refreshed by polling every 100 ms; the worker only stores the counts and never
    // touches the widgets.
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        // m_job is null between runs, so a tick after Finish leaves the final text in place.
        if (m_job)
            lblProgress->setText(U("正在评估：%1 / %2 条规则").arg(m_job->done.load()).arg(m_job->total.load()));
    });
    connect(btnPreview, &QPushButton::clicked, this, &TForm_WarehouseMatchPreview::btnPreviewClick);
    connect(edtOrder, &QLineEdit::returnPressed, this, &TForm_WarehouseMatchPreview::btnPreviewClick);
    connect(btnRecent, &QPushButton::clicked, this, &TForm_WarehouseMatchPreview::btnRecentClick);
    connect(btnCancel, &QPushButton::clicked, this, &TForm_WarehouseMatchPreview::btnCancelClick);
    // Both sample lists keep the trade id on column 0, so one handler serves both. It searches
    // m_verdicts linearly for the id and shows that explanation; an id not found shows nothing.
    const auto showSelected = [this](QTreeWidget *list) {
        connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
            // currentItemChanged passes null when Finish clears a list.
            if (!item)
                return;
            const long long trade = item->data(0, TradeRole).toLongLong();
            for (const MatchVerdict &v : m_verdicts)
                if (v.tradeId == trade) {
                    ShowVerdict(v);
                    return;
                }
        });
    };
    showSelected(lvSampleOrders);
    showSelected(lvUnmatched);
}

TForm_WarehouseMatchPreview::~TForm_WarehouseMatchPreview()
{
    if (m_thread) {
        // The worker may be inside a statement: ask it to stop and wait, so that it never
        // touches the job after the form is gone.
        m_job->cancel = true;
        m_thread->wait();
        // QThread::create gives a thread without a parent, so it is deleted here by hand.
        delete m_thread;
    }
}

void TForm_WarehouseMatchPreview::FormShow()
{
    cbbShop->clear();
    // The first entry carries 0 for all shops. btnRecentClick passes the current entry's data to
    // RecentOrders as the shop id.
    cbbShop->addItem(U("全部店铺"), 0);
    WarehouseMatchSource source(ReadOnlyReader(*Host().dataService));
    for (const auto &[id, name] : source.Shops())
        cbbShop->addItem(Q(name), id);
}

void TForm_WarehouseMatchPreview::btnPreviewClick()
{
    // A click during a run is ignored; SetBusy also disables the controls that lead here.
    if (Busy())
        return;
    const std::string text = edtOrder->text().trimmed().toStdString();
    if (text.empty()) {
        ShowMessage("请输入订单编号或订单ID！", "提示", MessageIcon::Information, this);
        edtOrder->setFocus();
        return;
    }
    long long trade = 0;
    try {
        // FindOrder gives 0 when no order matches the text, which is reported below. A failing
        // query throws and is shown as a warning instead.
        trade = WarehouseMatchSource(ReadOnlyReader(*Host().dataService)).FindOrder(text);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    if (trade == 0) {
        ShowMessage("订单不存在：" + text, "提示", MessageIcon::Information, this);
        edtOrder->setFocus();
        return;
    }
    Start({trade}, false);
}

void TForm_WarehouseMatchPreview::btnRecentClick()
{
    if (Busy())
        return;
    std::vector<long long> trades;
    try {
        trades = WarehouseMatchSource(ReadOnlyReader(*Host().dataService))
                     .RecentOrders(cbbShop->currentData().toLongLong(), kRecentOrders);
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        return;
    }
    if (trades.empty()) {
        ShowMessage("所选店铺没有订单！", "提示", MessageIcon::Information, this);
        return;
    }
    // true marks a sample run. Finish then fills the tabs as well as showing the first order's
    // explanation.
    Start(std::move(trades), true);
}

void TForm_WarehouseMatchPreview::btnCancelClick()
{
    if (m_job) {
        m_job->cancel = true;
        lblProgress->setText(U("正在取消…"));
    }
}

void TForm_WarehouseMatchPreview::SetBusy(bool busy)
{
    edtOrder->setEnabled(!busy);
    btnPreview->setEnabled(!busy);
    cbbShop->setEnabled(!busy);
    btnRecent->setEnabled(!busy);
    btnCancel->setEnabled(busy);
}

void TForm_WarehouseMatchPreview::Start(std::vector<long long> trades, bool sample)
{
    // The job is shared by the form and the thread's lambda, so it lives until both let go. Finish
    // drops the form's copy while the thread object may still hold its own.
    auto job = std::make_shared<Job>();
    job->trades = std::move(trades);
    job->sample = sample;
    m_job = job;
    DataService *service = Host().dataService;
    // The form is modal while the worker runs and its own controls are disabled, so the data
    // service serves this one thread until it ends.
    m_thread = QThread::create([job, service] {
        try {
            WarehouseMatchPreview preview(ReadOnlyReader(*service));
            PreviewControl control;
            control.cancel = &job->cancel;
            // job here is the outer lambda's own captured pointer, which stays alive for as long
            // as PreviewOrders can call this callback.
            control.progress = [&job](long long done, long long total) {
                job->done = done;
                job->total = total;
            };
            // PreviewOrders returns false when the cancel flag stopped it. Configs are read only
            // when the evaluation returned without throwing.
            job->completed = preview.PreviewOrders(job->trades, job->verdicts, control);
            job->configs = preview.Configs();
        } catch (const std::exception &error) {
            // The error is kept as text for Finish, which checks it before looking at completed.
            job->error = error.what();
        }
    });
    // finished is emitted from the worker thread. Because the form lives in the GUI thread, Finish
    // runs queued on the GUI thread.
    connect(m_thread, &QThread::finished, this, &TForm_WarehouseMatchPreview::Finish);
    SetBusy(true);
    lblProgress->setText(U("正在评估…"));
    m_progressTimer->start();
    m_thread->start();
}

void TForm_WarehouseMatchPreview::Finish()
{
    m_progressTimer->stop();
    // Waiting makes sure the thread's run has returned before the QThread is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // Moving the job out empties m_job, which ends Busy(); the local copy keeps the job alive for
    // the reads below.
    const std::shared_ptr<Job> job = std::move(m_job);
    SetBusy(false);
    if (!job->error.empty()) {
        lblProgress->setText(U("评估失败"));
        ShowMessage("匹配预览失败：" + job->error, "提示", MessageIcon::Warning, this);
        return;
    }
    // A cancelled run leaves the earlier results, lists and explanation untouched.
    if (!job->completed) {
        lblProgress->setText(U("已取消"));
        return;
    }
    m_verdicts = std::move(job->verdicts);
    m_configs = std::move(job->configs);
    lblProgress->setText(U("完成：%1 个订单").arg(m_verdicts.size()));
    // The sample tabs are cleared for a single order too, so a single-order run leaves no rows
    // from an older sample.
    lvWarehouseCount->clear();
    lvSampleOrders->clear();
    lvUnmatched->clear();
    lvUnreached->clear();
    if (job->sample) {
        ShowSample();
        if (!m_verdicts.empty())
            ShowVerdict(m_verdicts.front());
    } else if (!m_verdicts.empty()) {
        ShowVerdict(m_verdicts.front());
    }
}

void TForm_WarehouseMatchPreview::ShowVerdict(const MatchVerdict &v)
{
    lblVerdict->setText(Headline(v));
    tvExplain->clear();
    for (const RuleVerdict &r : v.rules) {
        // The outcome column is green for the chosen rule and red for a failed one. Each rule's
        // conditions are nested under it with their own verdict.
        auto *item = new QTreeWidgetItem(tvExplain, {Q(r.explanation), Q(OutcomeText(r.outcome))});
        if (r.outcome == RuleOutcome::Chosen)
            item->setForeground(1, QColor(0, 128, 0));
        else if (r.outcome == RuleOutcome::Failed)
            item->setForeground(1, QColor(192, 0, 0));
        for (const ConditionVerdict &c : r.conditions)
            new QTreeWidgetItem(item, {Q(c.explanation), VerdictWord(c.verdict)});
    }
    // Rules after the one chosen are not evaluated; only their count is shown as one line.
    if (v.notReached > 0)
        new QTreeWidgetItem(tvExplain, {U("其后 %1 条规则未轮到").arg(v.notReached), QString()});
    if (!v.exceptions.empty()) {
        auto *node = new QTreeWidgetItem(tvExplain, {U("例外处理"), QString()});
        for (const ExceptionFinding &f : v.exceptions)
            new QTreeWidgetItem(node, {Q(ExplainException(f)), EffectWord(f.effect)});
    }
    if (!v.deliveries.empty()) {
        auto *node = new QTreeWidgetItem(tvExplain, {U("货品例外配送"), QString()});
        for (const DeliveryFinding &d : v.deliveries)
            new QTreeWidgetItem(node, {Q(d.explanation), d.destinationListed ? U("在其中") : U("不在其中")});
    }
    tvExplain->expandAll();
}

void TForm_WarehouseMatchPreview::ShowSample()
{
    const SampleSummary summary = Summarize(m_verdicts, m_configs);
    // Per-warehouse counts come from Summarize. Unmatched orders add one more row at the end,
    // holding their count.
    for (const auto &[name, count] : summary.ordersPerWarehouse)
        new QTreeWidgetItem(lvWarehouseCount, {Q(name), QString::number(count)});
    if (!summary.unmatched.empty())
        new QTreeWidgetItem(lvWarehouseCount, {U("未匹配"), QString::number(summary.unmatched.size())});
    for (const MatchVerdict &v : m_verdicts) {
        // An unmatched order shows 未匹配 instead of a warehouse and also gets a row in the 未匹配 tab.
        // Both rows store the trade id for the selection handler.
        auto *item = new QTreeWidgetItem(lvSampleOrders, {QString::number(v.tradeId),
                                                          v.chosenBillId ? Q(v.warehouseName) : U("未匹配"),
                                                          Q(v.chosenRuleName)});
        item->setData(0, TradeRole, static_cast<qlonglong>(v.tradeId));
        if (v.chosenBillId == 0) {
            auto *unmatched = new QTreeWidgetItem(lvUnmatched, {QString::number(v.tradeId), Q(v.templateName)});
            unmatched->setData(0, TradeRole, static_cast<qlonglong>(v.tradeId));
        }
    }
    // Lists the rules that no order of the sample ended up choosing, with their number, name,
    // priority and warehouse.
    for (const RuleVerdict &r : summary.rulesNeverChosen)
        new QTreeWidgetItem(lvUnreached,
                            {QString::number(r.billId), Q(r.name), QString::number(r.priority), Q(r.warehouseName)});
}

} // namespace orva
