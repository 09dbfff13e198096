/*
 * Keeps the picture records of goods and the thumbnails shown in lists. Load reads G_Goods_Pic
 * rows for goods ids normalised to plain numbers, and MainPicture picks one picture per goods.
 * Thumbnail and PictureThumbnail return a cached thumbnail path, or start a fetch on a shared pool
 * of four worker threads and report it pending. A worker fetches, decodes and scales the picture;
 * FetchDone then runs from a QFutureWatcher's finished signal, writes a JPG and an index entry in
 * the Thumb folder, and calls OnThumbnailReady or OnPictureThumbnailReady. Failures are kept per
 * key and, by address, for the whole run, so a failing address is not fetched again.
 */
#include "listview/commonlistviewgoodspic.h"

#include "data/dataroutines.h"
#include "data/httpclient.h"
#include "session/hostrecord.h"
#include "orva/dataset.h"
#include "orva/error.h"
#include "orva/session.h"
#include "ui/interaction.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QImage>
#include <QSaveFile>
#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QSettings>
#include <QThreadPool>

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <mutex>

namespace orva {

namespace {

// 32 << 20 is 33,554,432 bytes, the cap on pictures read from files or downloaded.
constexpr std::size_t kMaxPictureBytes = 32u << 20; // a picture larger than this is not fetched

// A goods id as the number it must be; "" when the text is not one.
std::string GoodsNumber(const std::string &text)
{
    // Normalises ids so that "007" and "7" share one map entry. Text with leading spaces, a plus
    // sign, letters, or more digits than long long holds gives "". from_chars accepts a leading
    // minus, so "-5" stays "-5".
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return {};
    return std::to_string(value);
}

// Accumulates one transfer's body for CollectBody; tooLarge records that the size cap ended it.
struct Download
{
    std::string body;
    bool tooLarge = false;
};

// curl write callback. Returning fewer bytes than it was handed makes curl abort with a write
// error, which is why FetchPicture checks the size flag first, to report the real cause.
size_t CollectBody(char *data, size_t size, size_t count, void *user)
{
    auto *download = static_cast<Download *>(user);
    const size_t bytes = size * count;
    if (download->body.size() + bytes > kMaxPictureBytes) {
        download->tooLarge = true;
        return 0; // stops the transfer
    }
    download->body.append(data, bytes);
    return bytes;
}

// curl progress callback: a nonzero return aborts the transfer, so setting the shared flag stops a
// fetch at the next progress call.
int StopWhenCancelled(void *cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return cancel && static_cast<const std::atomic<bool> *>(cancel)->load() ? 1 : 0;
}

// Fetches a picture with a GET request (picture addresses are plain files on the shops' and the
// picture services' web servers; the form-posting client does not serve them). Certificates are
// verified against the given authorities (the project's HTTP client's). A set cancel flag stops
// the transfer. Raises with the reason.
std::string FetchPicture(const std::string &url, const std::string &caFile, const std::atomic<bool> *cancel = nullptr)
{
    // Small pictures may come inline ("data:image/png;base64,…"), as the demo shop's do.
    if (url.rfind("data:", 0) == 0) {
        // Only base64 data addresses are taken: ";base64" must appear before the first comma, and
        // decoding aborts on any invalid character. Error messages quote at most the first 64
        // characters.
        const std::size_t comma = url.find(',');
        if (comma == std::string::npos || url.substr(0, comma).find(";base64") == std::string::npos)
            throw OrvaError("图片无法识别：" + url.substr(0, 64));
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(url.substr(comma + 1)),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty())
            throw OrvaError("图片无法识别：" + url.substr(0, 64));
        return decoded.decoded.toStdString();
    }
    // Pictures added from files live in the local picture store and are addressed as file URLs.
    if (const QUrl address(QString::fromStdString(url)); address.isLocalFile()) {
        QFile file(address.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            throw OrvaError("图片文件无法读取：" + url);
        // The size is checked before reading, so an oversized file is never loaded.
        if (file.size() > static_cast<qint64>(kMaxPictureBytes))
            throw OrvaError("图片过大：" + url);
        return file.readAll().toStdString();
    }
    // curl_global_init runs once per process, and call_once guards it because several pool threads
    // can get here together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL *curl = curl_easy_init();
    if (!curl)
        throw OrvaError("网络或服务器异常，请稍后再试。");
    Download download;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // NOSIGNAL keeps curl from using signals for timeouts, which is required when transfers run on
    // worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The first request and every redirect are limited to http and https, with at most five
    // redirects, 10 s to connect and 30 s in all.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    if (cancel) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(cancel));
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    // The status is read before cleanup because the handle is gone afterwards. The checks then run
    // in this order: size cap, transfer error, HTTP status of 400 or above, and empty body.
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (download.tooLarge)
        throw OrvaError("图片过大：" + url);
    if (code != CURLE_OK)
        throw OrvaError("网络或服务器异常，请稍后再试。" + std::string(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code)));
    if (status >= 400)
        throw OrvaError("网络或服务器异常，请稍后再试。" + HttpStatusText(status, ""));
    if (download.body.empty())
        throw OrvaError("返回数据为空");
    return download.body;
}

// What a worker hands back: the scaled picture, or why there is none.
struct ThumbResult
{
    QImage image;
    std::string error;
};

// Runs on a worker thread: fetch, decode and scale (nothing here touches the list or the files).
ThumbResult MakeThumb(const std::string &url, const std::string &caFile, const std::atomic<bool> &cancel)
{
    ThumbResult result;
    try {
        QImage image;
        if (!image.loadFromData(QByteArray::fromStdString(FetchPicture(url, caFile, &cancel))))
            throw OrvaError("图片无法识别：" + url);
        // The picture is scaled to fit within kThumbSize on both sides, keeping its aspect ratio.
        result.image = image.scaled(TCommonListViewGoodsPics::kThumbSize, TCommonListViewGoodsPics::kThumbSize,
                                    Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } catch (const std::exception &error) {
        // Any exception, including a transfer stopped by the cancel flag, becomes the result's
        // error text instead of leaving the worker.
        result.error = error.what();
    }
    return result;
}

// The threads that fetch thumbnails, shared by every list (a few at a time, so that a list of many
// goods does not open a connection per row at once). It goes with the application, which waits
// for the fetches still running.
QThreadPool &ThumbnailPool()
{
    // The QPointer empties when the application deletes the pool, so a later call makes a new pool
    // instead of using a dead pointer.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(4);
    }
    return *pool;
}

// Picture addresses whose thumbnail could not be fetched in this run, with the reason: every list
// skips them until the program starts again. Touched on the thread that asks only.
std::map<std::string, std::string> &FailedPictureAddresses()
{
    static std::map<std::string, std::string> failed;
    return failed;
}

QString InstallFolder()
{
    return QString::fromStdString(HostSession().installDir);
}

// A folder under the host's folder, created when missing; raises the picture-list failure when
// it cannot be made.
QString EnsureFolder(const QString &name)
{
    // The folder is resolved under the session's install folder. A file standing at that path
    // counts as a failure, the same as a failed mkpath.
    const QString path = QDir(InstallFolder()).filePath(name);
    const QFileInfo info(path);
    if (info.exists() ? !info.isDir() : !QDir().mkpath(path))
        throw OrvaError("create imagelist error");
    return path;
}

} // namespace

// All ids are checked before any query, so one non-number throws and loads nothing. Ids already
// loaded, and repeats, are skipped; the rest, written back as plain numbers, form the IN list of
// one query.
void TCommonListViewGoodsPics::Load(const std::vector<std::string> &goodsIds)
{
    std::string ids;
    std::vector<std::string> wanted;
    for (const std::string &id : goodsIds) {
        const std::string number = GoodsNumber(id);
        if (number.empty())
            throw OrvaError("货品ID不是数字：" + id);
        if (m_lists.count(number) || std::find(wanted.begin(), wanted.end(), number) != wanted.end())
            continue;
        wanted.push_back(number);
        ids += (ids.empty() ? "" : ",") + number;
    }
    if (wanted.empty())
        return;
    QueryGuard query =
        OpenSQL("select GoodsID,SpecID,PicIndex,PicName,DefaultPic,PicUrl from G_Goods_Pic where GoodsID in (" + ids + ")");
    // Every requested goods gets an entry before rows are read, so goods with no picture rows
    // count as loaded, and Find returns an empty list for them instead of null.
    for (const std::string &id : wanted)
        m_lists[id].goodsId = id;
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TCommonListViewGoodsPicItem item;
        item.GoodsID = rows.FieldByName("GoodsID").AsString();
        item.SpecID = rows.FieldByName("SpecID").AsString();
        item.PicIndex = static_cast<int>(rows.FieldByName("PicIndex").AsInteger());
        item.PicName = rows.FieldByName("PicName").AsString();
        item.DefaultPic = rows.FieldByName("DefaultPic").AsBoolean();
        item.PicUrl = rows.FieldByName("PicUrl").AsString();
        // Rows are filed under the normalised id, so they land in the entries made above.
        m_lists[GoodsNumber(item.GoodsID)].items.push_back(std::move(item));
    }
}

const TCommonListViewGoodsPicList *TCommonListViewGoodsPics::Find(const std::string &goodsId) const
{
    // Looks up by normalised number, so any spelling GoodsNumber accepts finds the same list.
    const auto it = m_lists.find(GoodsNumber(goodsId));
    return it == m_lists.end() ? nullptr : &it->second;
}

bool TCommonListViewGoodsPics::HasPicture(const std::string &goodsId) const
{
    return MainPicture(goodsId) != nullptr;
}

// Pictures without an address are ignored. The first one marked default wins at once; otherwise
// the lowest PicIndex wins, with ties going to the earlier row. Example: rows with index 2 and
// index 1, neither default, give the index 1 picture.
const TCommonListViewGoodsPicItem *TCommonListViewGoodsPics::MainPicture(const std::string &goodsId) const
{
    const TCommonListViewGoodsPicList *list = Find(goodsId);
    if (!list)
        return nullptr;
    const TCommonListViewGoodsPicItem *first = nullptr;
    for (const TCommonListViewGoodsPicItem &item : list->items) {
        if (item.PicUrl.empty())
            continue;
        if (item.DefaultPic)
            return &item;
        if (!first || item.PicIndex < first->PicIndex)
            first = &item;
    }
    return first;
}

// One running thumbnail fetch: the watcher that delivers its result, and a cancel flag shared with
// the worker so the flag outlives this object.
struct TCommonListViewGoodsPics::Fetch
{
    QFutureWatcher<ThumbResult> *watcher = nullptr; // owned
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    ~Fetch()
    {
        // Destroying a fetch asks the worker to stop at its next curl progress call. Disconnecting
        // first keeps FetchDone from being called with this object's address once it is gone.
        cancel->store(true);
        if (watcher) {
            watcher->disconnect();
            delete watcher;
        }
    }
};

TCommonListViewGoodsPics::TCommonListViewGoodsPics() = default;

TCommonListViewGoodsPics::~TCommonListViewGoodsPics() = default;

namespace {

// The index key of a picture address (its hash: addresses hold characters the index format
// treats as separators), so that a changed picture gets a new thumbnail.
QString ThumbKey(const std::string &url)
{
    // MD5 of the address in hex, 32 characters, used both as the index key and as the thumbnail's
    // file name.
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(url), QCryptographicHash::Md5).toHex());
}

// Thumbnails of single pictures share the maps of the goods' thumbnails under a key no goods
// number can take.
std::string PictureKey(const std::string &url) { return "@" + url; }
// GoodsNumber yields only digits and a minus sign, so an "@" key cannot collide with a goods
// entry.
bool IsPictureKey(const std::string &key) { return !key.empty() && key.front() == '@'; }

} // namespace

QString TCommonListViewGoodsPics::Thumbnail(const std::string &goodsId, bool *pending)
{
    const std::string number = GoodsNumber(goodsId);
    const TCommonListViewGoodsPicItem *picture = MainPicture(number);
    // With no main picture, the empty address makes ThumbnailOf return empty without fetching.
    return ThumbnailOf(number, picture ? picture->PicUrl : std::string(), pending);
}

QString TCommonListViewGoodsPics::PictureThumbnail(const std::string &url, bool *pending)
{
    return ThumbnailOf(PictureKey(url), url, pending);
}

// Answers in this order: a thumbnail made in this object, a failure already recorded for the key,
// a fetch already running (pending), no address, an address that failed anywhere this run, and a
// thumbnail file named by the on-disk index. Only then does it start a fetch and report pending.
// An empty result means no thumbnail yet.
QString TCommonListViewGoodsPics::ThumbnailOf(const std::string &key, const std::string &url, bool *pending)
{
    if (pending)
        *pending = false;
    // Finished fetches are released only here, outside any delivery, because FetchDone runs inside
    // the finished signal of the watcher they own, and a ready callback may call back in.
    if (m_delivering == 0)
        m_finished.clear();
    if (const auto made = m_thumbs.find(key); made != m_thumbs.end())
        return made->second;
    if (m_failures.count(key))
        return {};
    if (m_fetches.count(key)) {
        if (pending)
            *pending = true;
        return {};
    }
    if (url.empty())
        return {};
    if (const auto failed = FailedPictureAddresses().find(url); failed != FailedPictureAddresses().end()) {
        // The process-wide failure is copied into this object, so StateOf and ThumbFailure report
        // it.
        Fail(key, failed->second);
        return {};
    }
    try {
        const QString folder = EnsureFolder("Thumb");
        const QString indexKey = ThumbKey(url);
        QSettings index(QDir(folder).filePath("Thumb.ini"), QSettings::IniFormat);
        index.beginGroup("Default");
        const QString known = index.value(indexKey).toString();
        // The index entry is used only if its file still exists; otherwise the picture is fetched
        // again and the entry is rewritten.
        if (!known.isEmpty() && QFileInfo(QDir(folder).filePath(known)).isFile())
            return m_thumbs[key] = QDir(folder).filePath(known);
        StartFetch(key, url, folder, indexKey);
    } catch (const std::exception &error) {
        // A folder or index that cannot be used counts as a failure of this key, so the key is not
        // retried.
        Fail(key, error.what());
        return {};
    }
    if (pending)
        *pending = true;
    return {};
}

// goodsId here is the map key, either a goods number or an "@" key. The watcher is connected
// before setFuture, so a result that is already there still triggers finished. The lambda holds
// raw, which stays valid while the Fetch lives in m_fetches or m_finished, and the Fetch
// destructor disconnects before that ends.
void TCommonListViewGoodsPics::StartFetch(const std::string &goodsId, const std::string &url, const QString &folder,
                                          const QString &key)
{
    auto fetch = std::make_unique<Fetch>();
    auto promise = std::make_shared<QPromise<ThumbResult>>();
    QFuture<ThumbResult> future = promise->future();
    promise->start();
    fetch->watcher = new QFutureWatcher<ThumbResult>();
    Fetch *raw = fetch.get();
    QObject::connect(fetch->watcher, &QFutureWatcherBase::finished, fetch->watcher,
                     [this, goodsId, url, folder, key, raw] { FetchDone(goodsId, url, folder, key, *raw); });
    fetch->watcher->setFuture(future);
    m_fetches[goodsId] = std::move(fetch);
    // The worker captures the promise, the address, the CA file read now on this thread, and the
    // shared cancel flag; it touches no member of this object.
    ThumbnailPool().start([promise, url, caFile = DefaultCaFile(), cancel = raw->cancel] {
        promise->addResult(MakeThumb(url, caFile, *cancel));
        promise->finish();
    });
}

void TCommonListViewGoodsPics::FetchDone(const std::string &goodsId, const std::string &url, const QString &folder,
                                         const QString &key, Fetch &fetch)
{
    // m_delivering counts nested deliveries. The guard struct lowers it on every return, so
    // ThumbnailOf knows when m_finished may be cleared.
    ++m_delivering;
    const struct Delivered
    {
        int &depth;
        ~Delivered() { --depth; }
    } delivered{m_delivering};
    // A future that finished without a result is handled as an unfinished download.
    const ThumbResult result = fetch.watcher->future().resultCount() > 0 ? fetch.watcher->future().result()
                                                                          : ThumbResult{QImage(), "图片下载未完成"};
    // The fetch is moved out of m_fetches, so the key is no longer pending, but is kept in
    // m_finished until no delivery is running.
    if (auto node = m_fetches.extract(goodsId); !node.empty())
        m_finished.push_back(std::move(node.mapped()));
    // A failure is recorded both for the key and for the address, so other lists skip that address
    // until the program restarts.
    if (!result.error.empty() || result.image.isNull()) {
        const std::string why = result.error.empty() ? "图片无法识别：" + url : result.error;
        FailedPictureAddresses()[url] = why;
        Fail(goodsId, why);
        return;
    }
    const QString fileName = key + ".jpg";
    QSaveFile out(QDir(folder).filePath(fileName));
    QSettings index(QDir(folder).filePath("Thumb.ini"), QSettings::IniFormat);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves no partial thumbnail. The index is updated only after the file is in place.
    if (!out.open(QIODevice::WriteOnly) || !result.image.save(&out, "JPG") || !out.commit()) {
        Fail(goodsId, "create imagelist error");
        return;
    }
    index.beginGroup("Default");
    index.setValue(key, fileName);
    index.endGroup();
    index.sync();
    if (index.status() != QSettings::NoError) {
        Fail(goodsId, "create imagelist error");
        return;
    }
    m_thumbs[goodsId] = QDir(folder).filePath(fileName);
    // Picture keys hand the address, without the "@", to OnPictureThumbnailReady, and goods keys
    // go to OnThumbnailReady. Either callback may call Thumbnail again, and that call finds this
    // entry ready.
    if (IsPictureKey(goodsId)) {
        if (OnPictureThumbnailReady)
            OnPictureThumbnailReady(goodsId.substr(1));
    } else if (OnThumbnailReady) {
        OnThumbnailReady(goodsId);
    }
}

void TCommonListViewGoodsPics::Fail(const std::string &goodsId, const std::string &why) { m_failures[goodsId] = why; }

TCommonListViewGoodsPics::ThumbState TCommonListViewGoodsPics::StateOf(const std::string &goodsId) const
{
    const std::string number = GoodsNumber(goodsId);
    // Ready is checked before Failed and Pending, the same order ThumbnailOf answers in.
    if (m_thumbs.count(number))
        return ThumbState::Ready;
    if (m_failures.count(number))
        return ThumbState::Failed;
    if (m_fetches.count(number))
        return ThumbState::Pending;
    return ThumbState::None;
}

TCommonListViewGoodsPics::ThumbState TCommonListViewGoodsPics::PictureStateOf(const std::string &url) const
{
    const std::string key = PictureKey(url);
    if (m_thumbs.count(key))
        return ThumbState::Ready;
    if (m_failures.count(key))
        return ThumbState::Failed;
    if (m_fetches.count(key))
        return ThumbState::Pending;
    return ThumbState::None;
}

std::string TCommonListViewGoodsPics::ThumbFailure(const std::string &goodsId) const
{
    // Looks up goods numbers only; failures of single pictures are kept under "@" keys, which
    // GoodsNumber never produces.
    const auto found = m_failures.find(GoodsNumber(goodsId));
    return found == m_failures.end() ? std::string() : found->second;
}

void TCommonListViewGoodsPics::OpenPicture(const std::string &goodsId, QWidget *owner)
{
    // Loads the goods' picture records if this object has none yet. It then fetches the full main
    // picture on the calling thread, with no cancel flag, and saves it as rs/ViewImage.jpg,
    // overwriting the previous one, before the shell opens it. Any OrvaError becomes a warning box
    // instead of propagating.
    const std::string number = GoodsNumber(goodsId);
    // An id that is not a number skips loading and ends in the missing-goods warning.
    if (!number.empty() && !Find(number))
        Load({number});
    const TCommonListViewGoodsPicItem *picture = number.empty() ? nullptr : MainPicture(number);
    if (!picture) {
        ShowMessage("goodsid(" + goodsId + ") does not exist", "提示", MessageIcon::Warning, owner);
        return;
    }
    try {
        const std::string bytes = FetchPicture(picture->PicUrl, DefaultCaFile());
        QImage image;
        if (!image.loadFromData(QByteArray::fromStdString(bytes)))
            throw OrvaError("图片无法识别：" + picture->PicUrl);
        const QString path = QDir(EnsureFolder("rs")).filePath("ViewImage.jpg");
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "JPG") || !out.commit())
            throw OrvaError("无法保存图片：" + path.toStdString());
        if (!ActiveInteraction().ShellOpen(path.toStdString()))
            throw OrvaError("无法打开图片：" + path.toStdString());
    } catch (const OrvaError &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, owner);
    }
}

} // namespace orva
