// Checkbooks and their numbers, and the new own cheque: free numbers (a deleted cheque frees its
// number, an annulled one keeps it), the range cap, own-cheque duplicates in the dialog and again
// at the store, and the dialog driven as a user would.

#include "accounts/serviciosmedioscobro.h"
#include "foundation/parametrossql.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/treasury/cheques_prueba.h"
#include "treasury/chequeras.h"
#include "treasury/cheques.h"
#include "treasury/chequescobro.h"
#include "treasury/pantalla/frmchequenuevo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;
using dialogos::Reemplazar;

// Adds to the treasury fixture a builder for the number lists the tests expect. The tests plant
// checkbooks and cheques straight into the tables, call the treasury functions, and compare both
// the value returned and what the tables hold afterwards.
class ChequerasTest : public ChequesTesoreriaTest
{
protected:
    // Builds the expected list in ascending order, as plain digits without padding, both ends
    // included. The comparisons are on whole lists, so order counts too: numeros(1, 12, { 3, 5, 7
    // }) gives nine entries, "1", "2", "4", "6" and on to "12".
    QStringList numeros(int desde, int hasta, QList<int> sin = {})
    {
        QStringList r;
        for (int n = desde; n <= hasta; ++n)
            if (!sin.contains(n))
                r << QString::number(n);
        return r;
    }
};

TEST_F(ChequerasTest, NumerosLibresDeUnaChequera)
{
    // The checkbook under test runs from 1 to 12, and a second one of the same bank holds 100 to
    // 105. Each cheque below tests one rule: 3 is live, 4 is deleted (state 22), 5 is annulled
    // (state 3), 0007 is padded, 9 belongs to entity 6, and 10 hangs from the other checkbook.
    const qint32 id = qint32(chequera(60, 1, 12));
    const qint32 otra = qint32(chequera(60, 100, 105, 2));
    cheque(Cheque().NroInterno("1").NroCheque("3").IdChequera(id).IdBancoPropio(60));
    cheque(Cheque().NroInterno("2").NroCheque("4").IdChequera(id).Estado(22));
    cheque(Cheque().NroInterno("3").NroCheque("5").IdChequera(id).Estado(3));
    cheque(Cheque().NroInterno("4").NroCheque("0007").IdChequera(id));
    cheque(Cheque().NroInterno("5").NroCheque("9").IdChequera(id).Entidad(6));
    cheque(Cheque().NroInterno("6").NroCheque("10").IdChequera(otra));

    EXPECT_EQ(NumerosLibresChequera(id), numeros(1, 12, { 3, 5, 7 }))
        << "deleted frees, annulled keeps, leading zeros and other entities aside";
    EXPECT_EQ(ServiciosMediosCobro().NumerosLibresChequera(id), NumerosLibresChequera(id));
    // The list lives on the program's connection.
    ArmarTMPChqChequera(id);
    // ArmarTMPChqChequera has to run first, because it fills the table read here. Number 4 comes
    // back as Disponible although a cheque row still carries it, since that row is deleted. Number
    // 5 stays in the table marked Anulado, which is why the free list leaves it out.
    auto tmp = ConsultaDtMod({ QStringLiteral("SELECT CONCAT(NroCheque, ':', EstadoStr) AS N FROM "
                                              "TMPChqChequera WHERE NroCheque IN ('4', '5') "
                                              "ORDER BY NroCheque") });
    tmp->open();
    QStringList estados;
    for (; !tmp->eof(); tmp->next())
        estados << TextoCampo(*tmp, "N");
    EXPECT_EQ(estados, (QStringList { "4:Disponible", "5:Anulado" }));

    // The numbers already in the operation: only those of a listed checkbook are left out.
    EXPECT_EQ(NumerosLibresChequera(id, QStringLiteral("%1").arg(id), QStringLiteral("1,08,11")),
        numeros(1, 12, { 1, 3, 5, 7, 8, 11 }));
    // The numbers 1 and 2 are paired with the other checkbook, so this one still offers them and
    // the result equals the call without exclusions. In the call above, the padded 08 removed
    // number 8, so exclusions are matched by value and not by text.
    EXPECT_EQ(NumerosLibresChequera(id, QStringLiteral("%1").arg(otra), QStringLiteral("1,2")),
        numeros(1, 12, { 3, 5, 7 }));
    // Neither a zero id nor an id without a checkbook is an error: the caller gets an empty list.
    EXPECT_TRUE(NumerosLibresChequera(0).isEmpty());
    EXPECT_TRUE(NumerosLibresChequera(9999).isEmpty());

    // Only annulled cheques: the checkbook can go; with a live one it cannot.
    const qint32 anuladas = qint32(chequera(61, 1, 5, 3));
    cheque(Cheque().NroInterno("7").NroCheque("1").IdChequera(anuladas).Estado(3));
    // The only cheque here has state 3, which the count skips, and that is what lets
    // EliminarChequera accept this checkbook further down.
    EXPECT_EQ(GetCantidadChequesChequera(anuladas), 0);
    // Every live cheque of the checkbook counts, of whatever entity.
    EXPECT_EQ(GetCantidadChequesChequera(id), 3);
    // The second argument narrows the count to the given states. The three live cheques (3, 0007
    // and 9) have state 20, so asking for 20 gives the same 3 and asking for 44 gives none.
    EXPECT_EQ(GetCantidadChequesChequera(id, { 20 }), 3);
    EXPECT_EQ(GetCantidadChequesChequera(id, { 44 }), 0);
    MsjGuion guion;
    // The first call succeeds and the second is refused with a message, which the guion captures
    // so that its text can be checked.
    EXPECT_TRUE(EliminarChequera(anuladas));
    EXPECT_FALSE(EliminarChequera(id));
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral(
            "Imposible Eliminar la Chequera, ya han sido Generados y Entregados Cheques"));
    // Deleting a checkbook keeps its row and only changes the state, from 33 to 22. The refused
    // one must still show 33.
    EXPECT_EQ(
        columna("SELECT CONCAT(Id_Chequera, ':', Estado) FROM Chequeras WHERE Id_Chequera "
                "IN ("
            + QString::number(id) + "," + QString::number(anuladas) + ") ORDER BY Id_Chequera"),
        (QStringList { QString::number(id) + ":33", QString::number(anuladas) + ":22" }));
}

TEST_F(ChequerasTest, RangoDeChequeraLimitado)
{
    // Ranges as a user could type them. The cap applies to the count, hasta - desde + 1, so
    // 1..1000 passes with exactly 1000 cheques and 1..1001 fails with one more. A single cheque
    // such as 7..7 is a valid range, and a reversed one has its own message.
    struct Caso
    {
        qint64 desde, hasta;
        // Expected result of ValidarRangoChequera. It is decoded with fromUtf8 in the comparison
        // because the messages hold accented letters, which a Latin-1 reading would garble.
        const char *rechazo;
    };
    const Caso casos[] = {
        { 1, 51, "" },
        { 7, 7, "" },
        { 1, 1000, "" },
        { 1, 1001, "Una chequera no puede tener más de 1000 cheques." },
        { 1, 99999999, "Una chequera no puede tener más de 1000 cheques." },
        { 10, 5, "El nro. del primer cheque no puede ser superior al último." },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidarRangoChequera(c.desde, c.hasta), QString::fromUtf8(c.rechazo))
            << c.desde << ".." << c.hasta;

    // The record is reused below: GrabarChequera leaves the new id in ch.IdChequera, so the first
    // call inserts and the second one edits the same row.
    TRChequera ch;
    ch.NroChequera = ProximoNroChequera();
    ch.IdBancoPropio = 60;
    ch.CodigoBanco = QStringLiteral("BCO1");
    ch.NroChqDesde = 1;
    ch.NroChqHasta = 51;
    ASSERT_TRUE(GrabarChequera(ch));
    // The record sets neither the entity, the count, the state nor the user, so the store fills
    // them in: entity 5, 51 cheques (51 - 1 + 1), state 33 and the session's user.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, NroChequera, CantidadChq, "
                                   "Estado, Usuario) FROM Chequeras WHERE Id_Chequera = %1")
                        .arg(ch.IdChequera))
                  .toString(),
        QStringLiteral("5|1|51|33|cajero"));
    EXPECT_EQ(NumerosLibresChequera(ch.IdChequera).size(), 51);
    // The first checkbook took number 1, so the next one proposed is 2.
    EXPECT_EQ(ProximoNroChequera(), 2);

    MsjGuion guion;
    // The cap holds for an edit as well as for a new checkbook: 1 to 5000 would be 5000 cheques.
    // The stored row must keep 51 as its last number.
    ch.NroChqHasta = 5000;
    EXPECT_FALSE(GrabarChequera(ch));
    EXPECT_EQ(
        guion.ultimo().texto, QStringLiteral("Una chequera no puede tener más de 1000 cheques."));
    EXPECT_EQ(entero(QStringLiteral("SELECT NroChqHasta FROM Chequeras WHERE Id_Chequera = %1")
                         .arg(ch.IdChequera)),
        51)
        << "the refused edit wrote nothing";
}

TEST_F(ChequerasTest, ChequePropioRepetido)
{
    // Three own cheques are planted: 20 inside a checkbook of bank 60, and 30 and 31 on bank 61
    // without a checkbook, the last one deleted.
    const qint32 id = qint32(chequera(60, 1, 50));
    cheque(Cheque().NroInterno("1").NroCheque("20").IdChequera(id).IdBancoPropio(60));
    cheque(Cheque().NroInterno("2").NroCheque("30").IdBancoPropio(61));
    cheque(Cheque().NroInterno("3").NroCheque("31").IdBancoPropio(61).Estado(22));
    struct Caso
    {
        qint64 banco;
        // A zero checkbook makes the search look among the bank's cheques that have none. Any
        // other value limits the search to that checkbook.
        qint32 chequera;
        const char *nro;
        bool existe;
    };
    // The same number may exist on two banks, so the bank is part of the key. Leading zeros do not
    // make a number different: "0020" finds the stored 20. A deleted cheque releases its number
    // here as well, as it does in the free list.
    const Caso casos[] = {
        { 60, id, "20", true }, { 60, id, "0020", true }, { 60, id, "21", false },
        { 61, 0, "30", true }, { 60, 0, "30", false }, // another bank
        { 61, 0, "31", false }, // deleted
        { 61, 0, "20", false }, // a checkbook's number is not the bank's loose one
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ExisteNroChequePropio(c.banco, c.chequera, QLatin1String(c.nro)), c.existe)
            << c.banco << "/" << c.chequera << "/" << c.nro;
}

// The store checks the number again: typed in two workstations, the second save is refused.
TEST_F(ChequerasTest, LaGrabacionRechazaElNumeroYaUsado)
{
    // Number 20 is already in the table before the payment's cheque is stored, as if another
    // workstation had saved it after this user's dialog accepted the number.
    const qint32 id = qint32(chequera(60, 1, 50));
    cheque(Cheque().NroInterno("1").NroCheque("20").IdChequera(id).IdBancoPropio(60));
    // The payment and the supplier exist only in memory, with just enough data for the call. The
    // test expects the refusal to come before any cheque row is left behind.
    TRComprobante pago;
    pago.IdComprobante = 900;
    pago.TipoComprobante = 5;
    pago.Fecha = Hoy();
    TREmpresa proveedor;
    proveedor.IdEmpresa = 43;
    proveedor.Codigo = QStringLiteral("P43");
    proveedor.Nombre = QStringLiteral("Proveedor SA");
    TChequeConformacion fila;
    fila.IdBanco = 60;
    fila.IdChequera = id;
    // The padded form is deliberate: the store has to recognise "020" as the existing 20, and the
    // message shows the number without the zero.
    fila.NroCheque = QStringLiteral("020");
    fila.Importe = imp("10");
    fila.EsPropio = true;
    quint8 modo = 0;
    const qint64 antes = entero("SELECT COUNT(*) FROM Cheques");
    MsjGuion guion;
    // GrabarChequeCobro runs inside the unit that EjecutarEnUnidadLeida opens. A refusal in there
    // reaches the caller as false, and the cheque count taken before must not have changed.
    EXPECT_FALSE(
        EjecutarEnUnidadLeida([&] { GrabarChequeCobro(TOCPago, pago, proveedor, fila, modo); }));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("El Cheque 20 ya existe en la chequera."));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Cheques"), antes);
}

// Runs the new cheque dialog directly, without a modal loop, so a test can act on its widgets and
// read them back between steps.
class ChequeNuevoTest : public ChequerasTest
{
protected:
    // The two strings are the checkbooks and numbers already in the operation, which the dialog
    // must not offer again. Each call replaces m_frm and so destroys the previous dialog: a
    // pointer from an earlier call must not be used afterwards.
    TFrmChequeNuevo *abrir(const QString &chequeras = {}, const QString &nros = {})
    {
        m_frm = std::make_unique<TFrmChequeNuevo>(nullptr, chequeras, nros);
        m_frm->Abrir();
        return m_frm.get();
    }
    // Picks the bank by the start of its text, since the entries read like "BCO1 - Banco Uno".
    // With no match findText gives -1, which leaves the combo without a selection.
    static void banco(TFrmChequeNuevo *f, const char *codigo)
    {
        f->CmbBanco->setCurrentIndex(
            f->CmbBanco->findText(QLatin1String(codigo), Qt::MatchStartsWith));
    }
    // Sole owner of the dialog, which is created without a parent. The raw pointers that abrir
    // returns are valid only while this one holds the dialog.
    std::unique_ptr<TFrmChequeNuevo> m_frm;
};

TEST_F(ChequeNuevoTest, ChequeraOfreceSoloNumerosLibres)
{
    const qint32 id = qint32(chequera(60, 1, 6));
    cheque(Cheque().NroInterno("1").NroCheque("2").IdChequera(id).IdBancoPropio(60));
    // Number 2 is taken by a stored cheque and 3 by the operation in progress, so two different
    // sources shorten the range 1 to 6.
    TFrmChequeNuevo *f = abrir(QString::number(id), QStringLiteral("3"));
    banco(f, "BCO1");
    EXPECT_TRUE(f->ChkUsaChequera->isEnabled());
    EXPECT_TRUE(f->ChkUsaChequera->isChecked());
    // The list of numbers stays disabled until ConsultarNro loads it; choosing the bank only ticks
    // the checkbook option.
    EXPECT_FALSE(f->CmbNroDisponible->isEnabled());
    f->ConsultarNro();
    QStringList ofrecidos;
    for (int i = 0; i < f->CmbNroDisponible->count(); ++i)
        ofrecidos << f->CmbNroDisponible->itemText(i);
    EXPECT_EQ(ofrecidos, (QStringList { "1", "4", "5", "6" })) << "used 2 and excluded 3 left out";
    // Loading the list also puts the first free number in the edit box, so the number is no longer
    // what keeps OK disabled. The status label gives the remaining reason, the amount.
    EXPECT_EQ(f->EdNumero->text(), QStringLiteral("1"));
    EXPECT_FALSE(f->BtnAceptar->isEnabled());
    EXPECT_EQ(f->LblEstado->text(), QStringLiteral("El Importe debe ser superior a Cero(0)."));
    // Index 2 of the offered 1, 4, 5, 6 is number 5. With a number chosen and an amount above
    // zero, OK becomes available.
    f->CmbNroDisponible->setCurrentIndex(2);
    Reemplazar(f->EdImporte, QStringLiteral("1500,5"));
    EXPECT_TRUE(f->BtnAceptar->isEnabled());

    // Every number used or excluded: nothing offered.
    const qint32 llena = qint32(chequera(61, 1, 2, 2));
    // The checkbook has only numbers 1 and 2: this cheque uses the first and the call below
    // excludes the second. Opening the new dialog destroys the one f points to.
    cheque(Cheque().NroInterno("2").NroCheque("1").IdChequera(llena).IdBancoPropio(61));
    TFrmChequeNuevo *g = abrir(QString::number(llena), QStringLiteral("2"));
    banco(g, "BCO2");
    g->ConsultarNro();
    EXPECT_EQ(g->CmbNroDisponible->count(), 0);
    EXPECT_FALSE(g->CmbNroDisponible->isEnabled());
}

TEST_F(ChequeNuevoTest, DialogoDevuelveElChequeSinGrabarlo)
{
    const qint32 id = qint32(chequera(60, 1, 6));
    // Both figures are read before the dialog opens and compared at the end, to show that
    // accepting it stores no cheque and draws no internal number.
    const qint64 cheques = entero("SELECT COUNT(*) FROM Cheques");
    const qint64 numerador = entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE "
                                    "Id_PtoVta = 3 AND Tipo = 96");
    TChequeConformacion fila;
    // The handler has to be registered before the service call, because that call does not return
    // until the dialog closes. It plays the user: bank, number query, second free number (2 in an
    // unused checkbook), amount, and F2 to accept.
    AlMostrarse<TFrmChequeNuevo>([](TFrmChequeNuevo *f) {
        f->CmbBanco->setCurrentIndex(f->CmbBanco->findText(QStringLiteral("BCO1 - Banco Uno")));
        QTest::mouseClick(f->BtnConsultarNro, Qt::LeftButton);
        f->CmbNroDisponible->setCurrentIndex(1);
        Reemplazar(f->EdImporte, QStringLiteral("250"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    ASSERT_TRUE(ServiciosMediosCobro().IngresarChequeNuevo({}, {}, fila));
    // The id stays at zero because the row describes a cheque still to be stored.
    EXPECT_EQ(fila.IdCheque, 0);
    EXPECT_EQ(fila.IdBanco, 60);
    EXPECT_EQ(fila.CodigoBanco, QStringLiteral("BCO1"));
    EXPECT_EQ(fila.IdChequera, id);
    EXPECT_EQ(fila.NroCheque, QStringLiteral("2"));
    EXPECT_EQ(fila.Importe, imp("250"));
    // The user typed none of these: the currency, the class and the signer are filled in by the
    // dialog.
    EXPECT_EQ(fila.Divisa, QChar(u'P'));
    EXPECT_EQ(fila.Clase, 1);
    EXPECT_TRUE(fila.EsPropio);
    EXPECT_EQ(fila.FirmanteCuit, QStringLiteral("20111111112"));
    EXPECT_EQ(fila.FirmanteNombre, QStringLiteral("Central"));
    EXPECT_TRUE(fila.NroInterno.isEmpty()) << "drawn when the payment is stored";
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Cheques"), cheques);
    EXPECT_EQ(entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND "
                     "Tipo = 96"),
        numerador)
        << "no internal number consumed";

    // Cancelled: nothing.
    AlMostrarse<TFrmChequeNuevo>([](TFrmChequeNuevo *f) { QTest::keyClick(f, Qt::Key_Escape); });
    // Escape makes the service return false, so the caller can tell a cancelled dialog from an
    // accepted one.
    TChequeConformacion vacia;
    EXPECT_FALSE(ServiciosMediosCobro().IngresarChequeNuevo({}, {}, vacia));
}

TEST_F(ChequeNuevoTest, BancoSinChequeraYNumeroRepetido)
{
    cheque(Cheque().NroInterno("1").NroCheque("77").IdBancoPropio(61));
    TFrmChequeNuevo *f = abrir();
    // The isVisible checks below need a shown window, since a child widget of a hidden window
    // always reports itself as not visible.
    f->show();
    banco(f, "BCO2");
    // Bank BCO2 has no checkbook in this test, so the option is disabled, its panel is hidden and
    // the number is typed by hand.
    EXPECT_FALSE(f->ChkUsaChequera->isEnabled());
    EXPECT_FALSE(f->PnlChequera->isVisible());
    EXPECT_TRUE(f->EdNumero->isVisible());
    Reemplazar(f->EdNumero, QStringLiteral("00077"));
    Reemplazar(f->EdImporte, QStringLiteral("10"));
    {
        MsjGuion guion;
        // The dialog itself looks for duplicates when accepting. The typed 00077 matches the
        // stored 77, the message shows it without zeros, and the window stays open so the number
        // can be changed.
        f->Aceptar();
        EXPECT_TRUE(f->isVisible()) << "the repeated number is refused";
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("El Cheque 77 ya existe en el banco BCO2."));
    }
    // The same number on another bank is accepted, without its leading zeros.
    banco(f, "BCOD");
    // This bank works in dollars, so the amount's label follows the bank's currency.
    EXPECT_EQ(f->LblImporte->text(), QStringLiteral("Importe U$S :"));
    Reemplazar(f->EdImporte, QStringLiteral("10"));
    f->Aceptar();
    EXPECT_FALSE(f->isVisible());
    TRCheque ch;
    // The accepted dialog can still be read after closing. The record takes the number without
    // zeros, the bank's currency with its rate of 1000, and a zero checkbook because the number
    // was typed.
    f->Completar(ch);
    EXPECT_EQ(ch.NroCheque, QStringLiteral("77"));
    EXPECT_EQ(ch.IdBancoPropio, 62);
    EXPECT_EQ(ch.Divisa, QChar(u'D'));
    EXPECT_EQ(ch.Cotizacion, imp("1000"));
    EXPECT_EQ(ch.IdChequera, 0);

    // An empty number keeps OK disabled.
    TFrmChequeNuevo *g = abrir();
    // With the amount entered, the missing number is the only thing left to complain about, and
    // the status label names it.
    banco(g, "BCO2");
    Reemplazar(g->EdImporte, QStringLiteral("10"));
    EXPECT_FALSE(g->BtnAceptar->isEnabled());
    EXPECT_EQ(g->LblEstado->text(), QStringLiteral("Debe asignar un Número al Cheque."));
}

} // namespace
} // namespace pruebas
