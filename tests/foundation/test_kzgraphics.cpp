/*
 * Checks the picture helpers on flat-coloured pictures whose pixels can be predicted: encoding to
 * JPEG bytes and files, stretching, drawing an icon or a text, and reading a picture out of a
 * database blob. Because JPEG loses detail, decoded colours are compared with a tolerance instead
 * of exactly. The blob test writes its rows through a Qt SQL query and reads them through the
 * platform's own connection and query, both on the same test database.
 */
#include "foundation/kzgraphics.h"

#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/support/testdb.h"

#include <QFileInfo>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A picture with four coloured quarters: a decoded JPEG must keep them roughly where they were.
QImage cuartos(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    // The right and bottom quarters take what the halving leaves over, so an odd width of 5 is
    // covered as 2 + 3. A new QImage is not initialised, and an uncovered strip would hold random
    // pixels.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::white);
    return img;
}

// The test colours differ by 255 in at least one channel, so a tolerance below 40 absorbs
// compression loss without taking one quarter for another.
bool cerca(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40
        && qAbs(qBlue(a) - b.blue()) < 40;
}

} // namespace

TEST(KzGraphics, JpegStreamsAndFilesRoundTrip)
{
    const QImage original = cuartos(80, 60);
    const QByteArray jpeg = ImagenAStreamJPEG(original);
    // FF D8 is the marker that opens a JPEG stream.
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    QImage leida;
    leida.loadFromData(jpeg, "JPG");
    ASSERT_EQ(leida.size(), original.size());
    // The quarters meet at x = 40 and y = 30. The sampled points lie well away from there, where
    // compression blends neighbouring colours.
    EXPECT_TRUE(cerca(leida.pixel(10, 10), Qt::red));
    EXPECT_TRUE(cerca(leida.pixel(70, 10), Qt::green));
    EXPECT_TRUE(cerca(leida.pixel(10, 50), Qt::blue));
    EXPECT_TRUE(cerca(leida.pixel(70, 50), Qt::white));
    // A null picture gives empty bytes here, while saving one to a file throws.
    EXPECT_TRUE(ImagenAStreamJPEG(QImage()).isEmpty());

    QTemporaryDir dir;
    const QString baja = dir.filePath("baja.jpg"), alta = dir.filePath("alta.jpg");
    // The same picture is saved at quality 5 and 95, so the difference in size shows that the
    // quality argument reaches the encoder.
    EXPECT_TRUE(GuardarImagenJPEG(cuartos(400, 300), baja, 5));
    EXPECT_TRUE(GuardarImagenJPEG(cuartos(400, 300), alta, 95));
    EXPECT_LT(QFileInfo(baja).size(), QFileInfo(alta).size());
    EXPECT_EQ(QImage(alta).size(), QSize(400, 300));
    EXPECT_THROW(GuardarImagenJPEG(original, dir.filePath("no-existe/x.jpg"), 50), EInOutError);
    EXPECT_THROW(GuardarImagenJPEG(QImage(), dir.filePath("nula.jpg"), 50), EInOutError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nula.jpg")));
}

TEST(KzGraphics, StretchIconAndTextPictures)
{
    QImage img = cuartos(80, 60);
    RedimensionarImagen(img, 160, 30); // proportions are not kept
    EXPECT_EQ(img.size(), QSize(160, 30));
    // After the stretch the quarters meet at x = 80 and y = 15, which keeps (5, 5) red and (155,
    // 25) white.
    EXPECT_TRUE(cerca(img.pixel(5, 5), Qt::red));
    EXPECT_TRUE(cerca(img.pixel(155, 25), Qt::white));

    QPixmap px(24, 24);
    px.fill(Qt::blue);
    QImage icono;
    IconoAImagen(QIcon(px), icono);
    EXPECT_EQ(icono.size(), QSize(24, 24));
    EXPECT_TRUE(cerca(icono.pixel(0, 0), Qt::blue));

    QFont fuente(QStringLiteral("DejaVu Sans"), 12);
    struct Case
    {
        const char *texto;
    };
    for (const Case &c : { Case { "Total Facturado" }, Case { "Ñandú" }, Case { "" } }) {
        const QString t = QString::fromUtf8(c.texto);
        QImage png;
        TextoAImagenPNG(t, fuente, png);
        EXPECT_EQ(png.format(), QImage::Format_Grayscale8) << c.texto;
        // The width includes one blank on each side of the text, so the empty text still gives a
        // picture two blanks wide.
        EXPECT_EQ(png.width(), AnchoTexto(fuente, " " + t + " ")) << c.texto;
        EXPECT_EQ(png.height(), AltoTexto(fuente)) << c.texto;
        // Counting pixels darker than mid-grey proves that glyphs were really drawn, which the
        // size checks alone would not show.
        int oscuros = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x)
                oscuros += qGray(png.pixel(x, y)) < 128;
        if (t.isEmpty())
            EXPECT_EQ(oscuros, 0);
        else
            EXPECT_GT(oscuros, 10) << c.texto;
        EXPECT_GE(qGray(png.pixel(0, 0)), 200) << c.texto; // the blank on the left stays white
    }
}

namespace {

using BlobImagen = testsupport::DatabaseTest;

} // namespace

TEST_F(BlobImagen, PictureStoredInABlobIsReadBack)
{
    exec("CREATE TABLE Fotos (Id INT PRIMARY KEY, Foto MEDIUMBLOB) ENGINE=InnoDB");
    QSqlQuery ins(db());
    ASSERT_TRUE(ins.prepare("INSERT INTO Fotos VALUES (?, ?)"));
    // The rows hold a valid JPEG, an SQL NULL (a typed QVariant without a value) and bytes that no
    // image decoder accepts.
    for (const auto &[id, bytes] :
        std::vector<std::pair<int, QVariant>> { { 1, ImagenAStreamJPEG(cuartos(64, 48)) },
            { 2, QVariant(QMetaType::fromType<QByteArray>()) },
            { 3, QByteArray("no es una imagen") } }) {
        ins.addBindValue(id);
        ins.addBindValue(bytes);
        ASSERT_TRUE(ins.exec()) << ins.lastError().text().toStdString();
    }

    platform::Connection con;
    const auto p = testsupport::serverParams();
    con.setServer(p.host);
    con.setPort(p.port);
    con.setUsername(p.user);
    con.setPassword(p.password);
    con.setDatabase(databaseName());
    ASSERT_TRUE(con.open());
    platform::Query q(&con);
    q.setSqlText("SELECT * FROM Fotos ORDER BY Id");
    q.open();
    // The 5 x 5 start size differs from the stored 64 x 48, so the size check fails if the call
    // leaves the picture alone.
    QImage img(5, 5, QImage::Format_RGB32);
    BlobAImagen(q.fieldByName("Foto"), img);
    EXPECT_EQ(img.size(), QSize(64, 48));
    EXPECT_TRUE(cerca(img.pixel(5, 5), Qt::red));
    q.next();
    BlobAImagen(q.fieldByName("Foto"), img);
    EXPECT_TRUE(img.isNull());
    q.next();
    // The NULL row left img null, so it is filled again; otherwise the last check would pass even
    // if the call did nothing.
    img = cuartos(4, 4);
    BlobAImagen(q.fieldByName("Foto"), img);
    EXPECT_TRUE(img.isNull());
}
