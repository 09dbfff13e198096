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
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSettings>

#include <curl/curl.h>

#include <algorithm>
#include <charconv>

namespace orva {

namespace {

constexpr std::size_t kMaxPictureBytes = 32u << 20; // a picture larger than this is not fetched

// A goods id as the number it must be; "" when the text is not one.
std::string GoodsNumber(const std::string &text)
{
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return {};
    return std::to_string(value);
}

struct Download
{
    std::string body;
    bool tooLarge = false;
};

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

// Fetches a picture with a GET request (picture addresses are plain files on the shops' and the
// picture services' web servers; the form-posting client does not serve them). Certificates are
// verified against the same authorities as the project's HTTP client. Raises with the reason.
std::string FetchPicture(const std::string &url)
{
    CURL *curl = curl_easy_init();
    if (!curl)
        throw OrvaError("网络或服务器异常，请稍后再试。");
    Download download;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = DefaultCaFile();
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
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

QString InstallFolder()
{
    return QString::fromStdString(HostSession().installDir);
}

// A folder under the host's folder, created when missing; raises the picture-list failure when
// it cannot be made.
QString EnsureFolder(const QString &name)
{
    const QString path = QDir(InstallFolder()).filePath(name);
    const QFileInfo info(path);
    if (info.exists() ? !info.isDir() : !QDir().mkpath(path))
        throw OrvaError("create imagelist error");
    return path;
}

} // namespace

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
        m_lists[GoodsNumber(item.GoodsID)].items.push_back(std::move(item));
    }
}

const TCommonListViewGoodsPicList *TCommonListViewGoodsPics::Find(const std::string &goodsId) const
{
    const auto it = m_lists.find(GoodsNumber(goodsId));
    return it == m_lists.end() ? nullptr : &it->second;
}

bool TCommonListViewGoodsPics::HasPicture(const std::string &goodsId) const
{
    return MainPicture(goodsId) != nullptr;
}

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

std::string TCommonListViewGoodsPics::ThumbnailFile(const std::string &goodsId)
{
    const TCommonListViewGoodsPicItem *picture = MainPicture(goodsId);
    if (!picture)
        return {};
    const QString folder = EnsureFolder("Thumb");
    // The index maps a picture address (by its hash: addresses hold characters the index format
    // treats as separators) to the thumbnail file, so a changed picture gets a new thumbnail.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(picture->PicUrl), QCryptographicHash::Md5).toHex());
    QSettings index(QDir(folder).filePath("Thumb.ini"), QSettings::IniFormat);
    index.beginGroup("Default");
    const QString known = index.value(key).toString();
    if (!known.isEmpty() && QFileInfo(QDir(folder).filePath(known)).isFile())
        return QDir(folder).filePath(known).toStdString();

    QImage image;
    try {
        const std::string bytes = FetchPicture(picture->PicUrl);
        image.loadFromData(QByteArray::fromStdString(bytes));
    } catch (const OrvaError &) {
        return {}; // no thumbnail this time; the list shows the row without one
    }
    if (image.isNull())
        return {};
    const QImage thumb = image.scaled(kThumbSize, kThumbSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QString fileName = key + ".jpg";
    QSaveFile out(QDir(folder).filePath(fileName));
    if (!out.open(QIODevice::WriteOnly) || !thumb.save(&out, "JPG") || !out.commit())
        throw OrvaError("create imagelist error");
    index.setValue(key, fileName);
    index.endGroup();
    index.sync();
    if (index.status() != QSettings::NoError)
        throw OrvaError("create imagelist error");
    return QDir(folder).filePath(fileName).toStdString();
}

void TCommonListViewGoodsPics::OpenPicture(const std::string &goodsId, QWidget *owner)
{
    const std::string number = GoodsNumber(goodsId);
    if (!number.empty() && !Find(number))
        Load({number});
    const TCommonListViewGoodsPicItem *picture = number.empty() ? nullptr : MainPicture(number);
    if (!picture) {
        ShowMessage("goodsid(" + goodsId + ") does not exist", "提示", MessageIcon::Warning, owner);
        return;
    }
    try {
        const std::string bytes = FetchPicture(picture->PicUrl);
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
