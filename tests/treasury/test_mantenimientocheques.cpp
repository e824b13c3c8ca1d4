// The cheque maintenance: the deposit label at each boundary of its rule, the payment date (an
// own cheque's with its bank ledger row), deletion, a new own cheque numbered when stored, and
// the pictures (scanner, files, non-images refused, "Abrir" through a private temporary file).

#include "accounts/pantalla/frmctacteempresa.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmintdlg.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/escanerprueba.h"
#include "tests/treasury/cheques_prueba.h"
#include "treasury/cheques.h"
#include "treasury/mantenimientocheques.h"
#include "treasury/pantalla/frmchequenuevo.h"
#include "treasury/pantalla/frmchequesabm.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;
using dialogos::Reemplazar;

// Calls LeyendaDeposito directly, without a form or fixture, once per row of the table, so a
// boundary of the rule is changed here by editing one row.
TEST(LeyendaDepositoTest, CadaBordeDeLaRegla)
{
    // Today carries a time of day (the 0.4) while the payment dates are whole days. The expected
    // counts are whole calendar days, so the fraction must not shift any of them.
    const TDateTime hoy = CodificarFecha(2026, 3, 10) + 0.4;
    const auto dia = [&](int delta) { return CodificarFecha(2026, 3, 10) + delta; };
    struct Caso
    {
        quint8 estado;
        bool enCartera;
        int delta; // payment date minus today
        const char *texto;
        TColorLeyenda color;
    };
    // The rows sit on either side of each change of text. A payment date one day ahead reads 2
    // days, because today is counted too. From the payment date on, 27 days are left; 27 days
    // later 0 are left, still blue; on day 28 the cheque is expired by 1. Outside the portfolio
    // the label is empty, but state 44 gives its own text whatever the portfolio flag and the date
    // are.
    const Caso casos[] = {
        { 20, true, 1, "Faltan 2 dias para Fecha Cobro", TColorLeyenda::Ventana },
        { 20, true, 0, "Restan 27 dias para Fecha Max. Depósito", TColorLeyenda::Azul },
        { 20, true, -27, "Restan 0 dias para Fecha Max. Depósito", TColorLeyenda::Azul },
        { 20, true, -28, "Cheque VENCIDO por 1 dias de Fecha Max. Depósito", TColorLeyenda::Rojo },
        { 20, false, 0, "", TColorLeyenda::Ventana },
        { 44, true, 5, "Rechazado", TColorLeyenda::Rojo },
        { 44, false, -100, "Rechazado", TColorLeyenda::Rojo },
    };
    for (const Caso &c : casos) {
        const TLeyendaDeposito l = LeyendaDeposito(c.estado, c.enCartera, dia(c.delta), hoy);
        // The table holds UTF-8 bytes, and the accented texts match only when decoded as such. The
        // delta is printed on failure to tell which row broke.
        EXPECT_EQ(l.Texto, QString::fromUtf8(c.texto)) << c.delta;
        EXPECT_EQ(l.Color, c.color) << c.delta;
    }
}

// Adds to the cheque fixture one form owned by the test and the helpers that read stored values
// back. The tests call the form's methods directly and queue the answers to its dialogs
// beforehand.
class MantenimientoChequesTest : public ChequesTesoreriaTest
{
protected:
    void TearDown() override
    {
        // The form is destroyed before the base fixture tears down, so its destructor still runs
        // with everything the base set up in place.
        m_frm.reset();
        ChequesTesoreriaTest::TearDown();
    }
    // Seed the cheques before calling this, since the tests count on the form listing them once
    // opened. The reference stays valid until the next call or TearDown, as the fixture owns the
    // form.
    TFrmChequesABM &abrir()
    {
        m_frm = std::make_unique<TFrmChequesABM>();
        m_frm->Abrir();
        return *m_frm;
    }
    // Reads the table and not the form, so a check sees what was really stored. A null date comes
    // back as an empty string.
    QString fecha(qint64 id)
    {
        return valor(
            QStringLiteral("SELECT FechaDeposito FROM Cheques WHERE Id_Cheque = %1").arg(id))
            .toDate()
            .toString(Qt::ISODate);
    }
    static QByteArray png()
    {
        QImage i(12, 8, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before being encoded.
        i.fill(Qt::red);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        i.save(&buf, "PNG");
        return b;
    }
    // Null until abrir() runs, which is why TearDown can reset it in a test that never opened the
    // form.
    std::unique_ptr<TFrmChequesABM> m_frm;
};

TEST_F(MantenimientoChequesTest, CambioDeFechaDeDeposito)
{
    // Four cheques with the same starting date, one for each outcome: a third party's in the
    // portfolio, a third party's already handed over, an own one with its ledger row, and an own
    // one without it.
    const qint64 tercero = cheque(Cheque().NroInterno("1").FechaDeposito(QDate(2026, 3, 1)));
    const qint64 entregado
        = cheque(Cheque().NroInterno("2").EnCartera(false).FechaDeposito(QDate(2026, 3, 1)));
    const qint64 propio = cheque(Cheque()
                                     .NroInterno("3")
                                     .IdBancoPropio(60)
                                     .EnCartera(false)
                                     .FechaDeposito(QDate(2026, 3, 1))
                                     .IdRecibidoDe(60));
    const qint64 sinFila = cheque(Cheque()
                                      .NroInterno("4")
                                      .IdBancoPropio(61)
                                      .EnCartera(false)
                                      .FechaDeposito(QDate(2026, 3, 1))
                                      .IdRecibidoDe(61));
    // The ledger row points to the cheque through Id_SubComprobante and to the bank through
    // Id_Empresa. The cheque of bank 61 gets no such row on purpose, and 700 is only the key by
    // which the row is read back below.
    exec(QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Comprobante, Id_SubComprobante, "
                        "TipoComprobante, Id_Empresa, Fecha, Importe, Estado) VALUES "
                        "(5, 700, %1, 96, 60, '2026-03-01', 100, 20)")
             .arg(propio));
    TFrmChequesABM &f = abrir();
    // Runs one change of date and returns the messages it showed. The script and the reply to the
    // date dialog have to be in place before CambiarFechaDeposito is called, because both are used
    // while it runs. With pideFecha false no reply is prepared, so that case is expected to end
    // before a date is asked for.
    const auto cambiar = [&](qint64 id, std::function<void(MsjGuion &)> guion, bool pideFecha) {
        EXPECT_TRUE(f.Localizar(id));
        MsjGuion g;
        guion(g);
        if (pideFecha)
            AlMostrarse<TFrmDlgFecha>([](TFrmDlgFecha *d) {
                d->DtTmPckFecha->setDate(QDate(2026, 4, 15));
                QTest::keyClick(d, Qt::Key_F2);
            });
        f.CambiarFechaDeposito();
        return g.textos();
    };
    // The portfolio rule stops only third-party cheques: the own cheque further down is not in the
    // portfolio either, and its date can still be changed.
    EXPECT_EQ(cambiar(
                  entregado, [](MsjGuion &) {}, false),
        (QStringList {
            "Imposible cambiar Fecha Depósito a un Cheque que ya no está en cartera." }));
    EXPECT_EQ(fecha(entregado), QStringLiteral("2026-03-01"));

    cambiar(
        tercero, [](MsjGuion &) {}, true);
    EXPECT_EQ(fecha(tercero), QStringLiteral("2026-04-15"));
    // The form shows the new date at once, without the cheque being located again.
    EXPECT_EQ(f.EdFechaDeposito->text(), QStringLiteral("15/04/2026"));

    // The own cheque: No changes nothing; Yes moves the cheque and its ledger row together.
    cambiar(
        propio, [](MsjGuion &g) { g.responderNo(); }, false);
    EXPECT_EQ(fecha(propio), QStringLiteral("2026-03-01"));
    cambiar(
        propio, [](MsjGuion &g) { g.responderSi(); }, true);
    EXPECT_EQ(fecha(propio), QStringLiteral("2026-04-15"));
    EXPECT_EQ(
        valor("SELECT Fecha FROM CCEmpre WHERE Id_Comprobante = 700").toDate(), QDate(2026, 4, 15));

    // Without its ledger row nothing changes.
    EXPECT_EQ(cambiar(
                  sinFila, [](MsjGuion &g) { g.responderSi(); }, false)
                  .last(),
        QStringLiteral("Imposible completar la operación."));
    EXPECT_EQ(fecha(sinFila), QStringLiteral("2026-03-01"));
    // The same refusal one level down: the function is called without the form, on a freshly
    // loaded cheque, and must return false with the stored date untouched. This keeps the rule in
    // the unit itself and not only in the form's checks.
    TRCheque ch;
    ASSERT_TRUE(CargarCheque(ch, sinFila));
    {
        MsjGuion g;
        EXPECT_FALSE(CambiarFechaDepositoCheque(ch, CodificarFecha(2026, 5, 1)));
    }
    EXPECT_EQ(fecha(sinFila), QStringLiteral("2026-03-01")) << "the unit rolled the cheque back";
}

TEST_F(MantenimientoChequesTest, NavegacionBusquedaYEliminacion)
{
    // Only these two belong in the index. The cheque in state 3 and the one of entity 6 are there
    // to be left out, hence the count of 2 in the status bar.
    const qint64 a = cheque(Cheque().NroInterno("9"));
    const qint64 b = cheque(Cheque().NroInterno("10"));
    // This exit voucher is what later blocks the deletion of cheque 10. It is set before the form
    // opens.
    exec(QStringLiteral("UPDATE Cheques SET Id_Comprobante_Egreso = 77 WHERE Id_Cheque = %1")
             .arg(b));
    cheque(Cheque().NroInterno("11").Estado(3));
    cheque(Cheque().NroInterno("12").Entidad(6));
    TFrmChequesABM &f = abrir();
    EXPECT_EQ(f.StatusBar->text(), QStringLiteral("Cantidad de Registros Mostrados : 2"));
    // Compared as text, "10" would come before "9" and the first cheque would be the other one.
    EXPECT_EQ(f.Cheque.IdCheque, a) << "ordered as numbers: 9 before 10";
    // Home/End and Page Up/Down walk the index.
    const struct
    {
        Qt::Key tecla;
        qint64 id;
    } pasos[] = { { Qt::Key_End, b }, { Qt::Key_Home, a }, { Qt::Key_PageDown, b },
        { Qt::Key_PageUp, a }, { Qt::Key_End, b } };
    for (const auto &p : pasos) {
        QTest::keyClick(&f, p.tecla);
        EXPECT_EQ(f.Cheque.IdCheque, p.id) << p.tecla;
    }

    // A number no cheque has leaves the current one.
    AlMostrarse<TFrmIntDlg>([](TFrmIntDlg *d) {
        d->JvSpnEditCant->setValue(55);
        QTest::keyClick(d, Qt::Key_F2);
    });
    f.Busca();
    EXPECT_EQ(f.Cheque.IdCheque, b);
    AlMostrarse<TFrmIntDlg>([](TFrmIntDlg *d) {
        d->JvSpnEditCant->setValue(9);
        QTest::keyClick(d, Qt::Key_F2);
    });
    f.Busca();
    EXPECT_EQ(f.Cheque.IdCheque, a);

    // Only an exit voucher already refuses the deletion.
    ASSERT_TRUE(f.Localizar(b));
    {
        MsjGuion g;
        f.Eliminar();
        EXPECT_EQ(g.textos(),
            (QStringList { "El Cheque : 10, se encuentra afectado por otro/s comprobante/s, \n"
                           "              anule/elimine estos, e intentelo nuevamente." }));
    }
    ASSERT_TRUE(f.Localizar(a));
    {
        MsjGuion g;
        g.responderSi();
        f.Eliminar();
        EXPECT_EQ(g.textos().first(), QStringLiteral("Borrar Cheque?"));
    }
    // Deletion is a change of state: the row remains with state 22, and the form's index drops it,
    // so Localizar no longer finds it.
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM Cheques WHERE Id_Cheque = %1").arg(a)), 22);
    EXPECT_FALSE(f.Localizar(a));

    // Located from a list: a cheque not in the index is told and no form shows.
    TRCheque ch;
    ch.IdCheque = a;
    ch.NroInterno = QStringLiteral("9");
    MsjGuion g;
    EXPECT_EQ(MostrarChequesABM(true, ch), TModalResult(0));
    EXPECT_EQ(g.textos(), (QStringList { "No Existe el Cheque Número : 9" }));
}

TEST_F(MantenimientoChequesTest, ChequePropioNuevoSeNumeraAlGrabar)
{
    // Read before anything is created, so the checks compare with the seeded counter and do not
    // fix its value.
    const qint64 numerador = entero(
        "SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND Tipo = 96");
    TFrmChequesABM &f = abrir();
    // Cancelled: no number consumed.
    AlMostrarse<TFrmChequeNuevo>([](TFrmChequeNuevo *d) { QTest::keyClick(d, Qt::Key_Escape); });
    f.AgregarChequePropio();
    EXPECT_EQ(entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND "
                     "Tipo = 96"),
        numerador);
    // Fills in the three values and accepts with F2. The bank is chosen by its visible text;
    // findText gives -1 when it is missing, which would leave no bank selected.
    AlMostrarse<TFrmChequeNuevo>([](TFrmChequeNuevo *d) {
        d->CmbBanco->setCurrentIndex(d->CmbBanco->findText(QStringLiteral("BCO2 - Banco Dos")));
        Reemplazar(d->EdNumero, QStringLiteral("000123"));
        Reemplazar(d->EdImporte, QStringLiteral("99,90"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    f.AgregarChequePropio();
    // What is typed is normalised: "000123" is kept as 123 and "99,90", with a decimal comma, as
    // 99.9. The internal number is the counter's value from before storing, and the counter then
    // moves on by exactly one.
    EXPECT_EQ(f.Cheque.NroCheque, QStringLiteral("123"));
    EXPECT_EQ(f.Cheque.NroInterno, QString::number(numerador));
    EXPECT_TRUE(f.Cheque.EnCartera);
    EXPECT_TRUE(f.Cheque.EsPropio);
    EXPECT_EQ(f.Cheque.IdBancoPropio, 61);
    EXPECT_EQ(f.Cheque.Importe, imp("99.9"));
    EXPECT_EQ(entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND "
                     "Tipo = 96"),
        numerador + 1);
}

TEST_F(MantenimientoChequesTest, ImagenesDelCheque)
{
    const qint64 id = cheque(Cheque().NroInterno("5").NroCheque("4411"));
    QTemporaryDir dir;
    // The inner block closes the file at its end, so the bytes are flushed to disk before the form
    // reads them.
    const QString foto = dir.filePath(QStringLiteral("frente.png"));
    {
        QFile f(foto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png());
    }
    // Both the extension and the first three bytes look like a JPEG, so only trying to decode the
    // content can tell that this is no picture.
    const QString texto = dir.filePath(QStringLiteral("nota.jpg"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF no es una imagen");
    }
    // The page is 30 by 20 and the picture from the file 12 by 8, so the size alone shows which of
    // them was stored.
    QImage pagina(30, 20, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    const QString scan = dir.filePath(QStringLiteral("scan.png"));
    ASSERT_TRUE(pagina.save(scan));

    TFrmChequesABM &f = abrir();
    ASSERT_TRUE(f.Localizar(id));
    {
        MsjGuion g;
        // The answer picks the side of the cheque: Yes stores a front and No a back, as the counts
        // below show. The argument of NuevaImagen picks the source, false for a file and true for
        // the scanner.
        g.responderSi().elegirArchivo(texto);
        f.NuevaImagen(false);
        EXPECT_EQ(g.ultimo().texto,
            QStringLiteral("La imagen del cheque debe ser una imagen JPEG o PNG."));
    }
    EXPECT_EQ(f.GrdImagenes->rowCount(), 0);
    {
        MsjGuion g;
        g.responderSi().elegirArchivo(foto);
        f.NuevaImagen(false);
    }
    {
        // Hands over the page saved above in place of a real scanner, so it must be alive while
        // NuevaImagen runs.
        testsupport::TEscanerPrueba escaner(scan);
        MsjGuion g;
        g.responderNo();
        f.NuevaImagen(true);
    }
    // An assertion and not an expectation, because the rows selected below need both pictures to
    // be there.
    ASSERT_EQ(f.GrdImagenes->rowCount(), 2);
    EXPECT_EQ(ImagenesCheque(id, true).size(), 1);
    ASSERT_EQ(ImagenesCheque(id, false).size(), 1);
    EXPECT_EQ(
        QImage::fromData(ImagenesCheque(id, false).first().Imagen, "JPG").size(), QSize(30, 20));

    // "Abrir" hands over a private file with a clean name holding the same bytes.
    QString abierto;
    // Records the path and reports success, so no outside program starts. It stays in force to the
    // end of the test, which lets the damaged picture prove that nothing was handed over.
    platform::ScopedHook abrirArchivo(
        ServiciosExternosEmpresas().AbrirArchivoExterno, [&](const QString &ruta) {
            abierto = ruta;
            return true;
        });
    // Row 0 is the front: the bytes of the opened file are compared with the front picture, and
    // the later damage is done to that same row.
    f.GrdImagenes->selectRow(0);
    f.AbrirImagen();
    ASSERT_FALSE(abierto.isEmpty());
    // The name is built from the internal number, the cheque number and a party's name.
    EXPECT_EQ(QFileInfo(abierto).fileName(),
        QStringLiteral("Cheque NroInt 5_Nro4411 de Cuarenta SA.jpg"));
    // Masking leaves just the read bits of the group and of others, and both must be off.
    EXPECT_EQ(QFileInfo(abierto).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions());
    {
        QFile leido(abierto);
        ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
        EXPECT_EQ(leido.readAll(), ImagenesCheque(id, true).first().Imagen);
    }
    // Removes the whole directory that holds the file, which relies on AbrirImagen giving each
    // file a directory of its own.
    QDir(QFileInfo(abierto).absolutePath()).removeRecursively();

    // Bytes that stopped being a picture are not opened.
    exec(QStringLiteral("UPDATE Cheques_Imagenes SET Imagen = 'basura' WHERE Id_Cheque = %1 AND "
                        "Frente")
             .arg(id));
    // Cleared so that a path left from the first opening cannot be taken for a new one.
    abierto.clear();
    {
        MsjGuion g;
        f.GrdImagenes->selectRow(0);
        f.AbrirImagen();
        EXPECT_EQ(g.ultimo().texto,
            QStringLiteral("La imagen del cheque debe ser una imagen JPEG o PNG."));
    }
    EXPECT_TRUE(abierto.isEmpty());

    // Deleted after the question: the row stays marked.
    {
        MsjGuion g;
        g.responderSi();
        f.GrdImagenes->selectRow(0);
        f.EliminarImagen();
    }
    EXPECT_EQ(f.GrdImagenes->rowCount(), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Cheques_Imagenes WHERE Id_Cheque = %1 "
                                    "AND Estado = 22")
                         .arg(id)),
        1);
}

TEST_F(MantenimientoChequesTest, ChequesDiferidosDelBanco)
{
    const qint64 propio
        = cheque(Cheque().NroInterno("3").IdBancoPropio(60).EnCartera(false).IdRecibidoDe(60));
    // Only the first two rows qualify. Each of the others fails one condition: dated yesterday,
    // state 22, another voucher type, another entity. The dates are relative to the server's
    // CURDATE(), so the test does not age, and the later row is inserted first so that the order
    // cannot come from insertion.
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Comprobante, Id_SubComprobante, TipoComprobante, "
         "Id_Empresa, Fecha, Concepto, Importe, Estado) VALUES "
         "(5, 1, 1, 96, 60, DATE_ADD(CURDATE(), INTERVAL 10 DAY), 'futuro', 100, 20), "
         "(5, 2, 2, 96, 60, CURDATE(), 'hoy', 50, 20), "
         "(5, 3, 3, 96, 60, DATE_SUB(CURDATE(), INTERVAL 1 DAY), 'ayer', 10, 20), "
         "(5, 4, 4, 96, 60, CURDATE(), 'borrado', 10, 22), "
         "(5, 5, 5, 12, 60, CURDATE(), 'otro tipo', 10, 20), "
         "(6, 6, 6, 96, 60, CURDATE(), 'otra entidad', 10, 20)");
    TFrmChequesABM &f = abrir();
    ASSERT_TRUE(f.Localizar(propio));
    EXPECT_TRUE(f.BtnDiferidosBanco->isEnabled());
    QStringList filas;
    QString titulo;
    // Copies title and rows while the window is open, since its query is not reachable afterwards,
    // and then rejects it so that VerDiferidosBanco can return.
    AlMostrarse<TFrmCtaCteEmpresaTMP>([&](TFrmCtaCteEmpresaTMP *d) {
        titulo = d->windowTitle();
        const platform::Query *q = d->MyQCCempreTMP;
        // Reads by row number and leaves the query's current row alone. An unreadable balance
        // becomes zero, which the comparison below would show.
        for (int r = 0; r < q->recordCount(); ++r)
            filas << q->valueAt(r, q->fieldByName(QStringLiteral("Concepto")).index()).toString()
                    + u' '
                    + TImporte::Parse(
                        q->valueAt(r, q->fieldByName(QStringLiteral("Saldo")).index()).toString())
                          .value_or(TImporte())
                          .toString(2);
        d->reject();
    });
    f.VerDiferidosBanco();
    EXPECT_EQ(titulo, QStringLiteral("Cheques entregados diferidos del banco BNA - "));
    // Today's first, the balance running from 0.
    EXPECT_EQ(filas, (QStringList { "hoy 50.00", "futuro 150.00" }));

    // Without deferred cheques nothing opens and nothing is said.
    exec("UPDATE CCEmpre SET Fecha = DATE_SUB(CURDATE(), INTERVAL 2 DAY)");
    MsjGuion g;
    filas.clear();
    f.VerDiferidosBanco();
    EXPECT_TRUE(filas.isEmpty());
    EXPECT_TRUE(g.textos().isEmpty());
}

} // namespace
} // namespace pruebas
