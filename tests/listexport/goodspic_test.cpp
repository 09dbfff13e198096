#include "listview/commonlistviewgoodspic.h"

#include "data/httpclient.h"
#include "orva/error.h"
#include "host/app/hostformprovider.h" // HostFixture holds one by unique_ptr
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"
#include "tlstestserver.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace orva::test {
namespace {

// A 200×100 picture as a web server would send it.
std::string PngBytes()
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class GoodsPictures : public HostFixture
{
protected:
    static void SetUpTestSuite()
    {
        s_certificates = std::make_unique<TestCertificates>();
        s_server = std::make_unique<TlsTestServer>(s_certificates->serverCert(), s_certificates->serverKey());
    }
    static void TearDownTestSuite()
    {
        s_server.reset();
        s_certificates.reset();
    }
    void SetUp() override
    {
        HostFixture::SetUp();
        SetDefaultCaFile(s_certificates->caFile());
        s_server->SetReply(200, "OK", "image/png", PngBytes());
        m_requestsBefore = s_server->requests().size();
        // Goods 1: two pictures, the second one the default. Goods 2: one picture. Goods 3: none.
        exec("INSERT INTO G_Goods_Pic(GoodsID,SpecID,PicIndex,PicName,DefaultPic,PicUrl) VALUES "
             "(1,0,1,'正面',0,'" + s_server->url("/pic/1a.png") + "'),"
             "(1,5,2,'侧面',1,'" + s_server->url("/pic/1b.png?size=big&v=2") + "'),"
             "(2,0,1,'',0,'" + s_server->url("/pic/2.png") + "')");
    }
    void TearDown() override
    {
        SetDefaultCaFile("");
        HostFixture::TearDown();
    }
    std::vector<std::string> NewRequestPaths() const
    {
        std::vector<std::string> paths;
        const auto all = s_server->requests();
        for (std::size_t i = m_requestsBefore; i < all.size(); ++i)
            paths.push_back(all[i].method + " " + all[i].path);
        return paths;
    }

    static std::unique_ptr<TestCertificates> s_certificates;
    static std::unique_ptr<TlsTestServer> s_server;
    std::size_t m_requestsBefore = 0;
};

std::unique_ptr<TestCertificates> GoodsPictures::s_certificates;
std::unique_ptr<TlsTestServer> GoodsPictures::s_server;

TEST_F(GoodsPictures, LoadKeepsThePicturesPerGoodsAndReadsOnlyGoodsNotCachedYet)
{
    TCommonListViewGoodsPics pics;
    pics.Load({"1", "2", "3", "1"});
    ASSERT_NE(pics.Find("1"), nullptr);
    ASSERT_EQ(pics.Find("1")->items.size(), 2u);
    const TCommonListViewGoodsPicItem *main = pics.MainPicture("1");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->PicName, "侧面");
    EXPECT_EQ(main->SpecID, "5");
    EXPECT_EQ(main->PicIndex, 2);
    EXPECT_TRUE(main->DefaultPic);
    EXPECT_TRUE(pics.HasPicture("1"));
    EXPECT_TRUE(pics.HasPicture("2"));
    ASSERT_NE(pics.Find("3"), nullptr); // loaded, without pictures
    EXPECT_FALSE(pics.HasPicture("3"));
    EXPECT_EQ(pics.Find("4"), nullptr); // never loaded

    // Cached goods are not read again; new ones are.
    exec("DELETE FROM G_Goods_Pic WHERE GoodsID = 1");
    exec("INSERT INTO G_Goods_Pic(GoodsID,PicIndex,PicUrl) VALUES (3,1,'https://127.0.0.1/3.png'),(4,1,'x')");
    pics.Load({"1", "3", "4"});
    EXPECT_EQ(pics.Find("1")->items.size(), 2u);
    EXPECT_FALSE(pics.HasPicture("3"));
    EXPECT_TRUE(pics.HasPicture("4"));

    for (const std::string bad : {"1) or (1=1", "", "abc"})
        EXPECT_THROW(pics.Load({bad}), OrvaError) << bad;
}

TEST_F(GoodsPictures, ThumbnailIsFetchedOnceScaledAndIndexed)
{
    TCommonListViewGoodsPics pics;
    pics.Load({"1", "3"});
    const std::string file = pics.ThumbnailFile("1");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).absolutePath(),
              QDir(QString::fromStdString(installDir())).filePath("Thumb"));
    EXPECT_TRUE(file.size() > 4 && file.substr(file.size() - 4) == ".jpg");
    QImage thumb(QString::fromStdString(file), "JPG");
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.size(), QSize(TCommonListViewGoodsPics::kThumbSize, TCommonListViewGoodsPics::kThumbSize / 2));
    EXPECT_EQ(NewRequestPaths(), std::vector<std::string>{"GET /pic/1b.png?size=big&v=2"}); // the default picture

    QSettings index(QDir(QString::fromStdString(installDir())).filePath("Thumb/Thumb.ini"), QSettings::IniFormat);
    index.beginGroup("Default");
    ASSERT_EQ(index.childKeys().size(), 1);
    EXPECT_EQ(index.value(index.childKeys().front()).toString(), QFileInfo(QString::fromStdString(file)).fileName());

    // A second list (a new cache) finds the thumbnail through the index without fetching.
    s_server->SetReply(404, "Not Found", "text/plain", "gone");
    TCommonListViewGoodsPics again;
    again.Load({"1"});
    EXPECT_EQ(again.ThumbnailFile("1"), file);
    EXPECT_EQ(NewRequestPaths().size(), 1u);

    // No picture, or a picture that cannot be fetched: no thumbnail.
    EXPECT_EQ(pics.ThumbnailFile("3"), "");
    pics.Load({"2"});
    EXPECT_EQ(pics.ThumbnailFile("2"), "");
}

TEST_F(GoodsPictures, ThumbnailFolderThatCannotBeMadeIsAPictureListError)
{
    QFile blocker(QDir(QString::fromStdString(installDir())).filePath("Thumb"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    TCommonListViewGoodsPics pics;
    pics.Load({"1"});
    try {
        pics.ThumbnailFile("1");
        FAIL() << "no error";
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "create imagelist error");
    }
}

TEST_F(GoodsPictures, OpenPictureCachesViewImageAndOpensIt)
{
    TCommonListViewGoodsPics pics; // not loaded yet: opening reads the goods first
    ScriptedInteraction ui;
    pics.OpenPicture("2", nullptr);
    const std::string viewImage = QDir(QString::fromStdString(installDir())).filePath("rs/ViewImage.jpg").toStdString();
    EXPECT_TRUE(ui.Messages().empty()) << ui.MessageTexts().front();
    EXPECT_EQ(ui.ShellOpened(), std::vector<std::string>{viewImage});
    QImage shown(QString::fromStdString(viewImage), "JPG");
    EXPECT_EQ(shown.size(), QSize(200, 100));
    EXPECT_EQ(NewRequestPaths(), std::vector<std::string>{"GET /pic/2.png"});
}

TEST_F(GoodsPictures, UnknownGoodsOrAFailedFetchIsReportedAndNothingOpens)
{
    struct Case
    {
        std::string goodsId;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"99", "goodsid(99) does not exist"},
        {"3", "goodsid(3) does not exist"}, // known goods without a picture
        {"x'1", "goodsid(x'1) does not exist"},
    };
    TCommonListViewGoodsPics pics;
    for (const Case &c : cases) {
        ScriptedInteraction ui;
        pics.OpenPicture(c.goodsId, nullptr);
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(ui.ShellOpened().empty());
    }

    s_server->SetReply(500, "Internal Server Error", "text/plain", "down");
    ScriptedInteraction ui;
    pics.OpenPicture("1", nullptr);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text.rfind("网络或服务器异常，请稍后再试。", 0), 0u) << ui.Messages()[0].text;
    EXPECT_TRUE(ui.ShellOpened().empty());
}

} // namespace
} // namespace orva::test
