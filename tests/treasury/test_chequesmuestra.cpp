// The cheque list and its pickers: the portfolio totals and the depositable window, the picker
// that leaves the operation's cheques out, one accepted row at a time, the cheque typed by
// internal number, and the company's cheques for the rejected-cheque notes.

#include "accounts/serviciosmedioscobro.h"
#include "invoicing/pantalla/botonescomprobantes.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/treasury/cheques_prueba.h"
#include "treasury/cheques.h"
#include "treasury/chequesmuestra.h"
#include "treasury/pantalla/frmchequesmuestra.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

class ChequesMuestraTest : public ChequesTesoreriaTest
{
protected:
    // Dates are relative to today because the portfolio totals are measured against the current
    // time. A negative argument gives a future date: hace(-5) is five days ahead.
    static QDate hace(int dias) { return QDate::currentDate().addDays(-dias); }
};

TEST_F(ChequesMuestraTest, VentanaDeDeposito)
{
    // A TDateTime counts days, so adding 0.5 moves midnight to noon. The hour matters at the far
    // edge of the window, which is measured from this moment and not from the start of the day.
    const TDateTime ahora = CodificarFecha(2026, 3, 31) + 0.5; // noon
    struct Caso
    {
        int anio, mes, dia;
        bool depositable;
    };
    // From noon on March 31, thirty days back is noon on March 1. A deposit date of March 2 falls
    // inside, March 1 at midnight is twelve hours too early, and April 1 has not arrived yet.
    const Caso casos[] = {
        { 2026, 3, 31, true },
        { 2026, 4, 1, false },
        { 2026, 3, 2, true },
        { 2026, 3, 1, false }, // 30 days before, at midnight: before noon of that day
        { 2026, 2, 28, false },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ChequeADepositar(CodificarFecha(c.anio, c.mes, c.dia), ahora), c.depositable)
            << c.anio << "-" << c.mes << "-" << c.dia;
    // A cheque without a deposit date, stored as zero, is not depositable.
    EXPECT_FALSE(ChequeADepositar(0, ahora));
}

TEST_F(ChequesMuestraTest, TotalesDeCartera)
{
    // Unless told otherwise, the planted cheques are live, in the portfolio and of entity 5. Each
    // one below departs from that in one respect, with a different amount so a wrong total points
    // to the cheque that caused it.
    cheque(Cheque().NroInterno("1").FechaDeposito(hace(0)).Importe("100.10"));
    cheque(Cheque().NroInterno("2").FechaDeposito(hace(31)).Importe("200"));
    cheque(Cheque().NroInterno("3").FechaDeposito(hace(-5)).Importe("300")); // future
    cheque(Cheque().NroInterno("4").Estado(44).FechaDeposito(hace(1)).Importe("400"));
    cheque(Cheque().NroInterno("5").EnCartera(false).FechaDeposito(hace(1)).Importe("500"));
    cheque(Cheque().NroInterno("6").Estado(22).FechaDeposito(hace(1)).Importe("600"));
    cheque(Cheque().NroInterno("7").FechaDeposito(hace(1)).Importe("700").Entidad(6));
    platform::Query q(DtMod->MyConnection);
    // The empty argument excludes no cheques, so the query returns the whole portfolio. The totals
    // are then worked out from the rows of this same open query.
    q.setSql(SqlChequesEnCartera({}));
    q.open();
    const TTotalesCartera t = TotalesCartera(q, Ahora());
    // Cheques 1 to 4 remain; 5 is out of the portfolio, 6 is deleted and 7 belongs to entity 6.
    // The amount is 100.10 + 200 + 300, without the 400 of the rejected cheque.
    EXPECT_EQ(q.recordCount(), 4) << "in portfolio, entity 5, not deleted";
    EXPECT_EQ(t.EnCarteraCant, 4) << "the rejected one counts";
    EXPECT_EQ(t.EnCarteraImporteTotal, imp("600.10")) << "without the rejected amount";
    // Only cheque 1 can be deposited today: 2 is 31 days old, 3 is in the future and 4 is
    // rejected.
    EXPECT_EQ(t.ADepoHoyCant, 1);
    EXPECT_EQ(t.ADepoHoyImporteTotal, imp("100.10"));
}

TEST_F(ChequesMuestraTest, SelectorDeCarteraExcluyeYAceptaUnoSolo)
{
    const qint64 a = cheque(Cheque().NroInterno("11").NroCheque("A1").Importe("10"));
    const qint64 b = cheque(Cheque().NroInterno("12").NroCheque("B2").Importe("20"));
    const qint64 c = cheque(Cheque().NroInterno("13").NroCheque("C3").Importe("30"));

    {
        MsjGuion guion;
        TChequeConformacion fila;
        // With every cheque excluded no picker opens: there is a single message, and the row is
        // not accepted.
        EXPECT_FALSE(ServiciosMediosCobro().SeleccionarChequeEnCartera({ a, b, c }, fila));
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Sin cheques en cartera disponibles"));
        TRCheque ch;
        // The treasury function behind the service reports the same case as a zero modal result.
        EXPECT_EQ(SeleccionarChequeEnCartera({ a, b, c }, ch), TModalResult(0));
    }

    MsjGuion guion;
    QStringList listados;
    QString seleccionado, mensaje;
    bool abiertoTrasElMensaje = false;
    // Runs while the picker is open, inside the service call further down. It stores what it sees
    // in the outer variables so the checks can be made once the picker has closed.
    AlMostrarse<TFrmChequesMuestra>([&](TFrmChequesMuestra *f) {
        for (int r = 0; r < f->MyQChequesMuestra->recordCount(); ++r)
            listados << f->MyQChequesMuestra->valueAt(r, 1).toString().trimmed();
        // Selecting both rows fills the total (20 + 30) and makes the first Aceptar fail, since
        // this picker takes one cheque only.
        f->Grilla->selectAll();
        seleccionado = f->EdtTotalSeleccionado->text();
        f->Aceptar();
        mensaje = guion.pedidos().empty() ? QString() : guion.ultimo().texto;
        abiertoTrasElMensaje = f->isVisible();
        // Searching for the internal number leaves that row as the selection, so the second
        // Aceptar finds a single cheque and closes the picker.
        f->EdtNroInterno->setText(QStringLiteral("13"));
        f->BuscarNroInterno(QStringLiteral("13"));
        f->Aceptar();
    });
    TChequeConformacion fila;
    // Cheque a is excluded as one already in the operation, so the picker lists only 12 and 13.
    ASSERT_TRUE(ServiciosMediosCobro().SeleccionarChequeEnCartera({ a }, fila));
    EXPECT_EQ(listados, (QStringList { "12", "13" }));
    EXPECT_EQ(seleccionado, QStringLiteral("50,00"));
    EXPECT_EQ(mensaje, QStringLiteral("No puede seleccionar mas de un cheque."));
    EXPECT_TRUE(abiertoTrasElMensaje);
    EXPECT_EQ(fila.IdCheque, c);
    EXPECT_EQ(fila.NroInterno, QStringLiteral("13"));
    EXPECT_EQ(fila.NroCheque, QStringLiteral("C3"));
    EXPECT_EQ(fila.Importe, imp("30"));
}

TEST_F(ChequesMuestraTest, ChequeDeCarteraPorNumeroInterno)
{
    const qint64 enCartera = cheque(Cheque().NroInterno("21").NroCheque("X").Importe("5"));
    cheque(Cheque().NroInterno("22").EnCartera(false));
    cheque(Cheque().NroInterno("23").Estado(22));
    cheque(Cheque().NroInterno("24").Entidad(6));
    struct Caso
    {
        qint64 nro;
        // Tells a cheque that exists but has left the portfolio apart from one that does not exist
        // for this entity.
        TChequeXNroInterno resultado;
    };
    // A deleted cheque and another entity's cheque count as nonexistent, the same as an unknown
    // number or zero. Only the delivered one, 22, is reported as outside the portfolio.
    const Caso casos[]
        = { { 21, TChequeXNroInterno::EnCartera }, { 22, TChequeXNroInterno::FueraDeCartera },
              { 23, TChequeXNroInterno::NoExiste }, { 24, TChequeXNroInterno::NoExiste },
              { 99, TChequeXNroInterno::NoExiste }, { 0, TChequeXNroInterno::NoExiste } };
    for (const Caso &c : casos) {
        // A new row for each case, so an id left by the previous one cannot hide a call that
        // filled nothing. The id is set only when the cheque is in the portfolio.
        TChequeConformacion fila;
        EXPECT_EQ(ServiciosMediosCobro().ChequeEnCarteraXNroInterno(c.nro, fila), c.resultado)
            << c.nro;
        EXPECT_EQ(fila.IdCheque, c.resultado == TChequeXNroInterno::EnCartera ? enCartera : 0);
    }
}

TEST_F(ChequesMuestraTest, ChequesDeUnaEmpresaParaElRechazo)
{
    // The planted cheque was received from company 40 by default. The next one comes from 41, so
    // listing it for company 40 would give two rows.
    const qint64 recibido = cheque(Cheque().NroInterno("31").NroCheque("R1").Importe("70"));
    cheque(Cheque().NroInterno("32").IdRecibidoDe(41));
    const qint64 entregado = cheque(
        Cheque().NroInterno("33").NroCheque("E1").EnCartera(false).IdRecibidoDe(41).IdEntregadoA(
            43));
    AlMostrarse<TFrmChequesMuestra>([](TFrmChequesMuestra *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Cheques recibidos de Cuarenta SA"));
        EXPECT_EQ(f->MyQChequesMuestra->recordCount(), 1);
        f->Aceptar();
    });
    // The second argument picks the side: true lists the cheques received from the company, false
    // those delivered to it. The only row on offer is accepted without selecting it first.
    const auto r = ServiciosSeleccionCheques().SeleccionarChequeEmpresa(40, true, {});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->IdCheque, recibido);
    EXPECT_EQ(r->NroCheque, QStringLiteral("R1"));
    EXPECT_EQ(r->Importe, imp("70"));

    AlMostrarse<TFrmChequesMuestra>([](TFrmChequesMuestra *f) { f->Aceptar(); });
    // This cheque was received from 41 and delivered to 43, and it is found through the receiver
    // even though it is no longer in the portfolio.
    const auto e = ServiciosSeleccionCheques().SeleccionarChequeEmpresa(43, false, {});
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->IdCheque, entregado);

    MsjGuion guion;
    // Excluding the company's only cheque leaves nothing to list, so the result is empty and the
    // message names the company.
    EXPECT_FALSE(ServiciosSeleccionCheques().SeleccionarChequeEmpresa(40, true, { recibido }));
    EXPECT_EQ(
        guion.ultimo().texto, QStringLiteral("Sin cheques recibidos de Cuarenta SA disponibles"));
}

} // namespace
} // namespace pruebas
