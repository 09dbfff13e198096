/*
 * Tests the goods picture cache behind the list view. It reads picture rows per goods from
 * G_Goods_Pic and picks the default picture. It fetches thumbnails in the background from a local
 * TLS server, then scales and stores them under the install's Thumb folder with an ini index. The
 * server and its certificates are built once per suite. Each test points the default CA file at
 * them, resets the reply to a PNG, notes how many requests the server has seen so NewRequestPaths
 * reports only its own, and inserts pictures for goods 1 and 2. Further tests cover cells
 * repainting on arrival, an unusable Thumb folder, and opening the full picture.
 */
#include "listview/commonlistviewgoodspic.h"

#include "listview/commonlistview.h"
#include "listview/commonlistviewmodel.h"
#include "orva/dataset.h"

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
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orva::test {
namespace {

// A 200×100 picture as a web server would send it.
std::string PngBytes()
{
    // The width is twice the height, so a thumbnail fitted into kThumbSize comes out kThumbSize by
    // kThumbSize / 2, as the tests expect.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving into the QBuffer fills bytes, which becomes the response body the server sends.
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Fixture shared by every test here. The TLS server and certificates are static, so requests pile
// up across tests and must be counted from m_requestsBefore.
class GoodsPictures : public HostFixture
{
protected:
    // Runs once before the suite's first test, so all tests talk to the same server port.
    static void SetUpTestSuite()
    {
        s_certificates = std::make_unique<TestCertificates>();
        s_server = std::make_unique<TlsTestServer>(s_certificates->serverCert(), s_certificates->serverKey());
    }
    static void TearDownTestSuite()
    {
        // Torn down in reverse order of creation: the server first, then the certificates it was
        // built from.
        s_server.reset();
        s_certificates.reset();
    }
    void SetUp() override
    {
        HostFixture::SetUp();
        // Without the test CA the client would refuse the test server's certificate. TearDown
        // clears it again.
        SetDefaultCaFile(s_certificates->caFile());
        // Earlier tests switch the reply to 404 or 500, so each test starts again from a 200 PNG
        // reply.
        s_server->SetReply(200, "OK", "image/png", PngBytes());
        // Taken before this test makes any request. NewRequestPaths lists only what comes after
        // this index.
        m_requestsBefore = s_server->requests().size();
        // Goods 1: two pictures, the second one the default. Goods 2: one picture. Goods 3: none.
        // The addresses are the test's own: a failed picture is not fetched again while the suite runs.
        exec("INSERT INTO G_Goods_Pic(GoodsID,SpecID,PicIndex,PicName,DefaultPic,PicUrl) VALUES "
             "(1,0,1,'正面',0,'" + s_server->url(Path("1a.png")) + "'),"
             "(1,5,2,'侧面',1,'" + s_server->url(Path("1b.png?size=big&v=2")) + "'),"
             "(2,0,1,'',0,'" + s_server->url(Path("2.png")) + "')");
    }
    // For a test named T, Path("2.png") gives "/pic/T/2.png", so no two tests share a picture
    // address.
    static std::string Path(const std::string &file)
    {
        return std::string("/pic/") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/" + file;
    }
    void TearDown() override
    {
        SetDefaultCaFile("");
        HostFixture::TearDown();
    }
    // Each entry reads "METHOD path", for example "GET /pic/T/2.png", in the order the server
    // received them.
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

// Out-of-class definitions of the static members; they stay empty until SetUpTestSuite runs.
std::unique_ptr<TestCertificates> GoodsPictures::s_certificates;
std::unique_ptr<TlsTestServer> GoodsPictures::s_server;

TEST_F(GoodsPictures, LoadKeepsThePicturesPerGoodsAndReadsOnlyGoodsNotCachedYet)
{
    TCommonListViewGoodsPics pics;
    // "1" is listed twice. The test expects its two picture rows once, not four.
    pics.Load({"1", "2", "3", "1"});
    ASSERT_NE(pics.Find("1"), nullptr);
    ASSERT_EQ(pics.Find("1")->items.size(), 2u);
    // Goods 1 has two rows. The main one is the row with DefaultPic = 1 (PicIndex 2, SpecID 5),
    // not the first by index.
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
    // Goods 3 gets a picture only now, after it was cached as having none. Goods 4 has never been
    // loaded.
    exec("INSERT INTO G_Goods_Pic(GoodsID,PicIndex,PicUrl) VALUES (3,1,'https://127.0.0.1/3.png'),(4,1,'x')");
    // Goods 1's rows were deleted but stay cached with two items. Goods 3 stays without a picture.
    // Only goods 4 is read from the table.
    pics.Load({"1", "3", "4"});
    EXPECT_EQ(pics.Find("1")->items.size(), 2u);
    EXPECT_FALSE(pics.HasPicture("3"));
    EXPECT_TRUE(pics.HasPicture("4"));

    // A condition fragment, an empty text and letters are all rejected as goods ids with
    // OrvaError.
    for (const std::string bad : {"1) or (1=1", "", "abc"})
        EXPECT_THROW(pics.Load({bad}), OrvaError) << bad;
}

TEST_F(GoodsPictures, ThumbnailIsFetchedInTheBackgroundThenScaledIndexedAndAnnounced)
{
    TCommonListViewGoodsPics pics;
    pics.Load({"1", "3"});
    std::vector<std::string> announced;
    pics.OnThumbnailReady = [&announced](const std::string &goodsId) { announced.push_back(goodsId); };
    bool pending = false;
    // The first call starts the fetch and returns at once with an empty path, setting pending.
    EXPECT_EQ(pics.Thumbnail("1", &pending), QString());
    EXPECT_TRUE(pending);
    EXPECT_EQ(pics.StateOf("1"), TCommonListViewGoodsPics::ThumbState::Pending);
    EXPECT_EQ(pics.Thumbnail("1", &pending), QString()); // asked again while on its way: one fetch
    // Waits up to 20 seconds, running the event loop, until OnThumbnailReady reports goods 1.
    ASSERT_TRUE(QTest::qWaitFor([&announced] { return !announced.empty(); }, 20000));
    EXPECT_EQ(announced, std::vector<std::string>{"1"});

    // Once announced, Thumbnail returns the stored file path and clears pending.
    const std::string file = pics.Thumbnail("1", &pending).toStdString();
    EXPECT_FALSE(pending);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(pics.StateOf("1"), TCommonListViewGoodsPics::ThumbState::Ready);
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).absolutePath(),
              QDir(QString::fromStdString(installDir())).filePath("Thumb"));
    EXPECT_TRUE(file.size() > 4 && file.substr(file.size() - 4) == ".jpg");
    QImage thumb(QString::fromStdString(file), "JPG");
    ASSERT_FALSE(thumb.isNull());
    // 200×100 scaled into kThumbSize keeps its 2:1 ratio.
    EXPECT_EQ(thumb.size(), QSize(TCommonListViewGoodsPics::kThumbSize, TCommonListViewGoodsPics::kThumbSize / 2));
    // Only the default picture is requested, with its query string intact, and only once despite
    // two Thumbnail calls.
    EXPECT_EQ(NewRequestPaths(), std::vector<std::string>{"GET " + Path("1b.png?size=big&v=2")}); // the default picture

    // Thumb/Thumb.ini records the thumbnail under group Default, one key whose value is the file
    // name without folder.
    QSettings index(QDir(QString::fromStdString(installDir())).filePath("Thumb/Thumb.ini"), QSettings::IniFormat);
    index.beginGroup("Default");
    ASSERT_EQ(index.childKeys().size(), 1);
    EXPECT_EQ(index.value(index.childKeys().front()).toString(), QFileInfo(QString::fromStdString(file)).fileName());

    // A second list (a new cache) finds the thumbnail through the index at once, without fetching.
    s_server->SetReply(404, "Not Found", "text/plain", "gone");
    // A fresh cache with nothing fetched; the server now answers 404, so any hit would have to
    // come from the index.
    TCommonListViewGoodsPics again;
    again.Load({"1"});
    EXPECT_EQ(again.Thumbnail("1", &pending).toStdString(), file);
    EXPECT_FALSE(pending);
    // Still the single request made before: the index was used, not the network.
    EXPECT_EQ(NewRequestPaths().size(), 1u);

    // A goods without a picture has no thumbnail and nothing on its way.
    EXPECT_EQ(pics.Thumbnail("3", &pending), QString());
    EXPECT_FALSE(pending);
    EXPECT_EQ(pics.StateOf("3"), TCommonListViewGoodsPics::ThumbState::None);
    // Goods 3 added nothing to the announcements.
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(GoodsPictures, APictureThatCannotBeFetchedIsTriedOnceWhileTheProgramRuns)
{
    s_server->SetReply(500, "Internal Server Error", "text/plain", "down");
    TCommonListViewGoodsPics pics;
    pics.Load({"2"});
    bool announced = false;
    pics.OnThumbnailReady = [&announced](const std::string &) { announced = true; };
    // Called without a pending pointer.
    EXPECT_EQ(pics.Thumbnail("2"), QString());
    ASSERT_TRUE(QTest::qWaitFor(
        [&pics] { return pics.StateOf("2") != TCommonListViewGoodsPics::ThumbState::Pending; }, 20000));
    EXPECT_EQ(pics.StateOf("2"), TCommonListViewGoodsPics::ThumbState::Failed);
    // The failure text must begin with the network-or-server error message; more may follow.
    EXPECT_EQ(pics.ThumbFailure("2").rfind("网络或服务器异常，请稍后再试。", 0), 0u) << pics.ThumbFailure("2");
    EXPECT_FALSE(announced);

    // Every repaint asks again: nothing is fetched again, by this list or by another one, even once
    // the server answers again.
    s_server->SetReply(200, "OK", "image/png", PngBytes());
    bool pending = true;
    // Twenty calls stand in for repaints of the cell; none may start a fetch once the goods has
    // failed.
    for (int paint = 0; paint < 20; ++paint)
        EXPECT_EQ(pics.Thumbnail("2", &pending), QString());
    EXPECT_FALSE(pending);
    // A second cache also sees goods 2 as Failed, so the failure is held beyond one cache object.
    TCommonListViewGoodsPics other;
    other.Load({"2"});
    EXPECT_EQ(other.Thumbnail("2", &pending), QString());
    EXPECT_FALSE(pending);
    EXPECT_EQ(other.StateOf("2"), TCommonListViewGoodsPics::ThumbState::Failed);
    // Gives a stray background fetch time to reach the server before requests are checked.
    QTest::qWait(100);
    EXPECT_EQ(NewRequestPaths(), std::vector<std::string>{"GET " + Path("2.png")});
}

// One client holding the server's only connection slot: the server answers nobody else until it
// goes (its TLS handshake waits for a hello that never comes).
class BusyServer
{
public:
    // Opens a plain TCP connection to the loopback port and holds it until destruction, sending
    // nothing.
    explicit BusyServer(int port) : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    }
    // Closing the socket frees the server to answer the waiting fetches.
    ~BusyServer() { ::close(m_socket); }

private:
    int m_socket;
};

// Builds a grid column with a fixed width of 80.
TGridLayoutColumn Col(const std::string &field, const std::string &caption)
{
    TGridLayoutColumn column;
    column.fieldName = field;
    column.fieldCaption = caption;
    column.width = 80;
    return column;
}

// Dataset with columns GoodsID and GoodsName; each inner vector gives one row's cells in that
// order.
Dataset GoodsRows(const std::vector<std::vector<std::string>> &values)
{
    std::vector<Dataset::Column> columns(2);
    columns[0].name = "GoodsID";
    columns[1].name = "GoodsName";
    Dataset data(columns);
    for (const auto &row : values) {
        Dataset::Row cells;
        for (const std::string &value : row)
            cells.emplace_back(value);
        data.AppendRow(cells);
    }
    return data;
}

TEST_F(GoodsPictures, ListPaintsWithoutWaitingForThumbnailsAndRepaintsTheirCellsWhenTheyArrive)
{
    ScriptedInteraction ui;
    QWidget form;
    form.resize(400, 300);
    auto *view = new QTreeView(&form);
    view->resize(400, 300);
    TCommonListView list(view, "货品图片");
    // Auto_ThumbPic is the column whose cells show the goods thumbnail as their decoration.
    list.SetColumns({Col("Auto_ThumbPic", "图片"), Col("GoodsID", "货品"), Col("GoodsName", "名称")});
    // Goods 1 is on two rows. Both must get the picture from one fetch.
    Dataset rows = GoodsRows({{"1", "a"}, {"1", "b"}, {"3", "c"}});
    ASSERT_EQ(list.LoadRows(rows), 3);
    QAbstractItemModel &model = *list.model();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    {
        // While busy lives, the thumbnail fetch cannot complete, so painting must not wait for it.
        BusyServer busy(s_server->port());
        // the view paints and asks for each thumbnail while the server cannot answer
        form.show();
        // grab() forces a paint, which asks the model for each row's decoration.
        view->grab();
        EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isValid());
        EXPECT_FALSE(model.index(2, 0).data(Qt::DecorationRole).isValid()); // goods 3 has no picture
        EXPECT_EQ(list.GoodsPics().StateOf("1"), TCommonListViewGoodsPics::ThumbState::Pending);
        QTest::qWait(50);
        // No cell is reported changed while the picture is still on its way.
        EXPECT_EQ(changed.count(), 0);
        // the rows move meanwhile: the cells that asked follow them
        list.SortByColumn(2, false); // c (goods 3), b, a
        ASSERT_EQ(list.CellText(0, "GoodsID"), "3");
    }
    // Leaving the block closed the busy connection; now the fetch can finish.
    ASSERT_TRUE(QTest::qWaitFor([&changed] { return changed.count() > 0; }, 20000));
    // Lets the second cell's signal arrive after the first.
    QTest::qWait(50);
    std::set<std::pair<int, int>> cells;
    // Each signal must name one cell, From equal to To, and only the decoration role.
    for (const QList<QVariant> &signal : changed) {
        const QModelIndex from = signal[0].toModelIndex(), to = signal[1].toModelIndex();
        EXPECT_EQ(from, to);
        EXPECT_EQ(signal[2].value<QList<int>>(), QList<int>{Qt::DecorationRole});
        cells.insert({from.row(), from.column()});
    }
    // The cells are reported where their rows are after the sort, not where they were when they
    // asked.
    EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{1, 0}, {2, 0}}));
    const QPixmap picture = model.index(1, 0).data(Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(picture.size(), QSize(TCommonListViewGoodsPics::kThumbSize, TCommonListViewGoodsPics::kThumbSize / 2));
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isValid());
    // One request served both rows of goods 1.
    EXPECT_EQ(NewRequestPaths(), std::vector<std::string>{"GET " + Path("1b.png?size=big&v=2")});
}

TEST_F(GoodsPictures, AThumbnailFolderThatCannotBeMadeLeavesTheCellEmptyWithoutRaisingWhilePainting)
{
    // A plain file named Thumb where the thumbnail folder would go, so the folder cannot be
    // created.
    QFile blocker(QDir(QString::fromStdString(installDir())).filePath("Thumb"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    ScriptedInteraction ui;
    QTreeView view;
    TCommonListView list(&view, "货品图片");
    list.SetColumns({Col("Auto_ThumbPic", "图片"), Col("GoodsName", "名称")});
    Dataset rows = GoodsRows({{"1", "a"}});
    ASSERT_EQ(list.LoadRows(rows), 1);
    QVariant picture;
    // The decoration is asked three times, as repaints would. None may throw.
    for (int paint = 0; paint < 3; ++paint)
        EXPECT_NO_THROW(picture = list.model()->index(0, 0).data(Qt::DecorationRole));
    EXPECT_FALSE(picture.isValid());
    EXPECT_EQ(list.GoodsPics().StateOf("1"), TCommonListViewGoodsPics::ThumbState::Failed);
    // The state becomes Failed with this text, without a fetch and without a message box.
    EXPECT_EQ(list.GoodsPics().ThumbFailure("1"), "create imagelist error");
    EXPECT_TRUE(NewRequestPaths().empty());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(GoodsPictures, OpenPictureCachesViewImageAndOpensIt)
{
    // OpenPicture on a cache that has loaded nothing must read goods 2 itself.
    TCommonListViewGoodsPics pics; // not loaded yet: opening reads the goods first
    ScriptedInteraction ui;
    pics.OpenPicture("2", nullptr);
    const std::string viewImage = QDir(QString::fromStdString(installDir())).filePath("rs/ViewImage.jpg").toStdString();
    EXPECT_TRUE(ui.Messages().empty()) << ui.MessageTexts().front();
    // The full picture is written to rs/ViewImage.jpg under the install folder and that path is
    // opened with the shell.
    EXPECT_EQ(ui.ShellOpened(), std::vector<std::string>{viewImage});
    QImage shown(QString::fromStdString(viewImage), "JPG");
    // Stored at its original 200×100, not scaled to a thumbnail.
    EXPECT_EQ(shown.size(), QSize(200, 100));
    EXPECT_EQ(NewRequestPaths(), std::vector<std::string>{"GET " + Path("2.png")});
}

TEST_F(GoodsPictures, UnknownGoodsOrAFailedFetchIsReportedAndNothingOpens)
{
    struct Case
    {
        std::string goodsId;
        std::string message;
    };
    // Each case must produce exactly one message with this text. That includes goods 3, which
    // exists but has no picture, and an id with a quote.
    const std::vector<Case> cases = {
        {"99", "goodsid(99) does not exist"},
        {"3", "goodsid(3) does not exist"}, // known goods without a picture
        {"x'1", "goodsid(x'1) does not exist"},
    };
    TCommonListViewGoodsPics pics;
    // One cache for all cases; each gets its own ScriptedInteraction so messages do not mix.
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
    // A failed fetch for a known picture reports the network error text as its start and opens
    // nothing.
    EXPECT_EQ(ui.Messages()[0].text.rfind("网络或服务器异常，请稍后再试。", 0), 0u) << ui.Messages()[0].text;
    EXPECT_TRUE(ui.ShellOpened().empty());
}

} // namespace
} // namespace orva::test
