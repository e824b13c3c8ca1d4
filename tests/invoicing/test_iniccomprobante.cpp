// Starting a voucher on the invoicing screen against the server: seller and commission, the
// user's limits, currencies, the supplier's number and dates of a purchase, the layout, the
// deposits and the reset to a clean draft.

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/kzwinregentidad.h"
#include "invoicing/depositosfacturador.h"
#include "invoicing/divisasfacturador.h"
#include "invoicing/empresaborrador.h"
#include "invoicing/iniccomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/reiniciofacturador.h"
#include "printing/kzforms.h"
#include "session/servicioscondiciones.h"
#include "session/usuarios.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/puesto_prueba.h"
#include "vouchers/pantalla/frmarticuloscompras3fechas.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using F = TFacturador;
// Matches the PuntosDeVentas row that sembrar inserts with Id_PtoVta 3. The forms folder and the
// screen's default point of sale use the same id, so change them together.
constexpr qint32 kPtoVta = 3;

// Fixture for starting a voucher. It seeds companies, sellers, currencies and a point of sale,
// swaps the session's user and supervisor hook for its own, and writes printing layouts to a
// folder of its own. The tests read results back from TMP_Comprobante, so they check what reached
// the draft in the database as well as what the screen holds in memory.
class InicComprobanteTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        // Each row serves one path. Customer 40 has seller 60 and a 5 % commission, 41 has no
        // seller, and 42 has no CUIT. 43 and 44 are two suppliers, so one number can be tried
        // against both. Seller 60 carries a 3 % commission and 61 carries 0, which makes it
        // visible whose rate was taken.
        exec(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
            "CodCondIVA, TipoDocumento, CUIT, Id_Vendedor, PorcComisionVenta, TipoPrecio, Id_Pais, "
            "CodigoProvincia, Estado) VALUES "
            "(40, 5, 1, 'C40', 'Cuarenta SA', 'C', 2, 80, '20111111112', 60, 5, 2, 200, 1, 20), "
            "(41, 5, 1, 'C41', 'Sin Vendedor SA', 'C', 2, 80, '20111111112', 0, 0, 2, 200, 1, 20), "
            "(42, 5, 1, 'C42', 'Sin CUIT SRL', 'C', 2, 80, '', 0, 0, 2, 200, 1, 20), "
            "(43, 5, 1, 'P43', 'Proveedor SA', 'P', 2, 80, '30222222223', 0, 0, 1, 200, 1, 20), "
            "(44, 5, 1, 'P44', 'Otro Proveedor', 'P', 2, 80, '30333333334', 0, 0, 1, 200, 1, 20), "
            "(60, 5, 1, 'V60', 'Vera', 'V', 1, 96, '', 0, 3, 2, 200, 1, 20), "
            "(61, 5, 1, 'V61', 'Vidal', 'V', 1, 96, '', 0, 0, 2, 200, 1, 20)");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "Id_PtoVtaClase, TipoPapel, Estado) VALUES (3, 5, '0003', 'Manual', 1, 7, 20)");
        // P and D are removed first so that the rows inserted next are the ones in force. The
        // tests compare against their values 1 and 1000 and their abbreviations.
        exec("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES "
             "('P', 'PESOS', '$', 1), ('D', 'DOLARES', 'U$S', 1000)");
        // P is the default voucher currency, D the equivalent one, and sellers are in use. Tests
        // that need another setup change it through opcion.
        exec("UPDATE Sucursales SET Moneda = 'P', MonedaEq = 'D', UsaVendedores = 1 "
             "WHERE Id_Sucursal = 1");
    }
    void SetUp() override
    {
        FacturacionTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be tested here before more work is done on a missing base.
        if (HasFatalFailure())
            return;
        // The setter hands back the hook that was in place, which TearDown puts back. Within these
        // tests the user is not a supervisor.
        m_supervisor = FijarEsSupervisor([] { return false; });
        // The copy must be taken before the fields are overwritten. Id 7 is the user that permiso
        // inserts rows for, so the two have to agree.
        m_usuarioAnterior = UsuarioActual;
        UsuarioActual.IdUsuario = 7;
        UsuarioActual.Usuario = QStringLiteral("cajero");
        InicializarRegPtoVta(kPtoVta, kEntidad);
        SetFormsPath(kPtoVta, puesto.carpeta());
        // The folder has to exist before layout writes forms.ini and the .frm files into it.
        QDir().mkpath(puesto.carpeta());
        // Type 12 is the one a TFFactArticulos sale gets and 10 the one of a purchase order. The
        // purchase type 26 has no layout written here, and its tests start without one.
        for (int tipo : { 12, 13, 10 })
            layout(tipo);
        // This is a global that an earlier test may have left filled. From 0, a later 20 or 30
        // proves that InicComprobante set it.
        RenglonesFormulario = 0;
    }
    void TearDown() override
    {
        UsuarioActual = m_usuarioAnterior;
        FijarEsSupervisor(m_supervisor);
        // The stock movement test sets an incoming preset, and these globals would carry it into
        // the next test, where no deposit would be asked.
        DepositoINPreset = DepositoOUTPreset = 0;
        FacturacionTest::TearDown();
    }

    // The type's layout at the point of sale, named in its forms.ini.
    void layout(int tipo)
    {
        // The entries pile up in m_formsIni and the whole file is rewritten on each call, so after
        // types 12 and 13 forms.ini names both. Writing the new entry alone would lose the earlier
        // ones.
        m_formsIni += QStringLiteral("%1=tipo%2\r\n").arg(GetNombreComprobante(tipo)).arg(tipo);
        archivos::escribir(puesto.archivo(QStringLiteral("forms.ini")),
            (QStringLiteral("[Frm7]\r\n") + m_formsIni).toLatin1());
        // The 20 given here is what VendedorYComisionDelCliente later expects in
        // RenglonesFormulario.
        formularios::guardar(
            puesto.archivo(QStringLiteral("tipo%1.frm").arg(tipo)), *formularios::nuevo(20));
    }
    // Switches a yes/no column of branch 1. The column name goes into the SQL text as it is, so it
    // must be a real column of Sucursales.
    void opcion(const char *columna, bool valor)
    {
        exec(QStringLiteral("UPDATE Sucursales SET %1 = %2 WHERE Id_Sucursal = 1")
                 .arg(QString::fromLatin1(columna))
                 .arg(valor ? 1 : 0));
        // The branch is positioned again after the update so that the session works with the new
        // value. A failed ASSERT leaves this helper but does not stop the calling test.
        ASSERT_TRUE(PosicionarSucursal(1));
    }
    // Grants a permission to user 7. Permissions that are plain switches leave Valor empty, while
    // 22 carries its limit there as text.
    void permiso(int id, const char *valor = "")
    {
        exec(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor, Estado) "
                            "VALUES (7, %1, '%2', 20)")
                 .arg(id)
                 .arg(QString::fromLatin1(valor)));
    }
    // Opens a screen in the given mode with a fresh draft, ready for InicComprobante. The company
    // is loaded from the database at this point, so changes to its row must be made before calling
    // this. An idEmpresa of 0 leaves the draft without a company.
    TFrmFacturador &con(F modo, qint32 idEmpresa)
    {
        TFrmFacturador &frm = abrir(modo);
        frm.Edicion().IdPtoVtaDef = kPtoVta;
        if (idEmpresa != 0)
            CargarEmpresaEnCompTMP(frm.Edicion(), idEmpresa);
        return frm;
    }
    // Reads one column of the current draft from the database. The text is placed straight in the
    // SELECT, so an expression such as DATE(Fecha_y_Hora) works too. The current draft changes
    // when a start is discarded, and the reading then follows the new one.
    QString texto(const char *campo)
    {
        return valor(QStringLiteral("SELECT %1 FROM TMP_Comprobante WHERE Id_TmpComp = %2")
                         .arg(QString::fromLatin1(campo), idTmp()))
            .toString();
    }
    // Counts the drafts of the whole table, whichever screen made them.
    qint64 borradores() { return entero(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante")); }
    // Looks a draft up by its own id, which lets a test ask about one that is no longer the
    // current draft.
    bool existe(qint64 idTmp)
    {
        return entero(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                          .arg(idTmp))
            > 0;
    }

    PuestoFormularios puesto;

private:
    QString m_formsIni;
    std::function<bool()> m_supervisor;
    TRUsuario m_usuarioAnterior;
};

// The seller pickers and the commission question, answered by the test.
struct Vendedores
{
    // The hooks capture this, so the object must stay where it was built for as long as they are
    // installed. Declare it before the start it has to answer.
    explicit Vendedores(qint32 elegido)
        : elegir(ServiciosFacturador().ElegirVendedor,
            [this](TREmpresa &v) {
                // The count goes up before the answer is chosen, so cancelled pickers are counted
                // too. A respuesta of 0 cancels; another value is the id of the seller to load,
                // and a load that fails also counts as a cancel.
                ++preguntas;
                if (respuesta == 0)
                    return TModalResult(QMessageBox::Cancel);
                return CargarEmpresa(EmpOrdXId, respuesta, v) ? TModalResult(QMessageBox::Ok)
                                                              : TModalResult(QMessageBox::Cancel);
            })
        , comision(ServiciosFacturador().PedirPorcentaje,
              [this](const QString &titulo, const TImporte &valor) -> std::optional<TImporte> {
                  // Title and proposed value are kept for the test to compare. An empty
                  // nuevaComision means no answer was given, which differs from an answer of zero.
                  tituloComision = titulo;
                  comisionPropuesta = valor;
                  return nuevaComision;
              })
        , respuesta(elegido)
    { }
    platform::ScopedHook<TModalResult(TREmpresa &)> elegir;
    platform::ScopedHook<std::optional<TImporte>(const QString &, const TImporte &)> comision;
    qint32 respuesta;
    int preguntas = 0;
    QString tituloComision;
    TImporte comisionPropuesta;
    std::optional<TImporte> nuevaComision;
};

TEST_F(InicComprobanteTest, VendedorYComisionDelCliente)
{
    // Customer 40 brings its own seller, so the picker, which would cancel, must not be reached.
    // The preguntas check below proves it.
    Vendedores v(0);
    MsjGuion msj;
    TFrmFacturador &frm = con(F::TFFactArticulos, 40);
    // The spy has to be connected before InicComprobante runs, because the signal is sent during
    // the start.
    QSignalSpy botones(&frm.Edicion(), &TEdicionComprobante::PreparaBotonesPedido);
    ASSERT_TRUE(InicComprobante(frm.Edicion()));
    EXPECT_TRUE(frm.Edicion().InicializoComp);
    EXPECT_EQ(texto("Tipo"), QStringLiteral("12"));
    EXPECT_EQ(texto("Id_Vendedor"), QStringLiteral("60"));
    EXPECT_EQ(texto("CodigoVendedor").trimmed(), QStringLiteral("V60"));
    // Customer 40 has 5 and seller 60 has 3, so a 5 here shows which of them wins.
    EXPECT_EQ(columnaCabecera("PorcComisionVendedor"), imp("5"))
        << "la del cliente sobre la del vendedor";
    EXPECT_EQ(frm.Edicion().TextoVendedor, QStringLiteral("V60 - Vera"));
    EXPECT_EQ(v.preguntas, 0);
    EXPECT_EQ(RenglonesFormulario, 20) << "el formulario del tipo quedó cargado";
    ASSERT_EQ(botones.count(), 1);
    EXPECT_TRUE(botones.at(0).at(0).toBool());
    EXPECT_TRUE(msj.pedidos().empty());

    // Without the customer's commission the seller's counts; the branch may ask it on invoices
    // and warns about 0 when a seller is mandatory.
    exec("UPDATE Empresas SET PorcComisionVenta = 0 WHERE Id_Empresa = 40");
    opcion("PreguntaPorcComisionAlFacturar", true);
    opcion("VendedorObligatorio", true);
    // An optional holding zero: the user answers 0, which is not the same as leaving the question
    // unanswered.
    v.nuevaComision = TImporte();
    TFrmFacturador &otra = con(F::TFFactArticulos, 40);
    ASSERT_TRUE(InicComprobante(otra.Edicion()));
    EXPECT_EQ(v.tituloComision, QStringLiteral("Comisión para Vera"));
    // With the customer's rate now 0, the proposal is the 3 of seller 60. The typed 0 then
    // replaces it in the draft and brings the warning.
    EXPECT_EQ(v.comisionPropuesta, imp("3"));
    EXPECT_EQ(columnaCabecera("PorcComisionVendedor"), TImporte());
    // The same msj has been listening since the first voucher, so a size of 1 also confirms that
    // the first one said nothing.
    ASSERT_EQ(msj.pedidos().size(), 1u);
    EXPECT_EQ(msj.ultimo().texto, MensajeSinComision());
}

TEST_F(InicComprobanteTest, ElVendedorQueTraeElBorradorSeConserva)
{
    Vendedores v(0);
    TFrmFacturador &frm = con(F::TFFactArticulos, 40);
    // An order invoiced at once arrives with its own seller, not the company's.
    cabecera(
        [](platform::Query &q) { q.fieldByName(QStringLiteral("Id_Vendedor")).setAsInteger(61); });
    // The seller was changed after con loaded company 40 with its seller 60. Setting it earlier
    // would have been overwritten by that load.
    ASSERT_TRUE(InicComprobante(frm.Edicion()));
    EXPECT_EQ(texto("Id_Vendedor"), QStringLiteral("61"));
    EXPECT_EQ(texto("CodigoVendedor").trimmed(), QStringLiteral("V61"));
    // Seller 61 has a commission of 0, yet the draft gets 5: the customer's rate holds even when
    // the seller is not the customer's own.
    EXPECT_EQ(columnaCabecera("PorcComisionVendedor"), imp("5"));
    EXPECT_EQ(v.preguntas, 0);
}

// One Vendedores serves all the blocks, so preguntas keeps adding up: 1 after the refused start, 2
// after seller 61 is picked, 3 after the cancel that is accepted, and no further once the branch
// works without sellers.
TEST_F(InicComprobanteTest, VendedorObligatorioYSinCUIT)
{
    opcion("VendedorObligatorio", true);
    Vendedores v(0);
    {
        MsjGuion msj;
        TFrmFacturador &frm = con(F::TFFactArticulos, 41);
        QSignalSpy foco(&frm.Edicion(), &TEdicionComprobante::FocoPedido);
        EXPECT_FALSE(InicComprobante(frm.Edicion()));
        EXPECT_FALSE(frm.Edicion().InicializoComp);
        EXPECT_EQ(v.preguntas, 1);
        ASSERT_EQ(msj.pedidos().size(), 1u);
        EXPECT_EQ(msj.ultimo().texto, MensajeFaltaVendedor());
        ASSERT_EQ(foco.count(), 1);
        // The refusal sends the user back to the CUIT field, from where the start can be tried
        // again on the same screen.
        EXPECT_EQ(foco.at(0).at(0).value<TFrmFacturador::TFoco>(), TFrmFacturador::TFoco::CUIT);

        // Picked the second time: the voucher starts with that seller.
        v.respuesta = 61;
        // The second try uses the same screen and draft, so a start refused for lack of a seller
        // must leave the draft usable.
        ASSERT_TRUE(InicComprobante(frm.Edicion()));
        EXPECT_EQ(texto("Id_Vendedor"), QStringLiteral("61"));
    }
    {
        // Not mandatory: the picker is offered, a cancel starts without seller.
        opcion("VendedorObligatorio", false);
        v.respuesta = 0;
        TFrmFacturador &frm = con(F::TFFactArticulos, 41);
        ASSERT_TRUE(InicComprobante(frm.Edicion()));
        EXPECT_EQ(texto("Id_Vendedor"), QStringLiteral("0"));
        EXPECT_EQ(v.preguntas, 3);
    }
    {
        // A registered customer without CUIT stops before anything is assigned.
        MsjGuion msj;
        TFrmFacturador &frm = con(F::TFFactArticulos, 42);
        EXPECT_FALSE(InicComprobante(frm.Edicion()));
        EXPECT_FALSE(frm.Edicion().InicializoComp);
        EXPECT_EQ(msj.ultimo().texto, QStringLiteral("Debe asignar CUIT a la empresa."));
        // The type is still 0, which shows that the CUIT check comes before the voucher type is
        // written to the draft.
        EXPECT_EQ(texto("Tipo").toInt(), 0);
    }
    {
        // Without sellers in the branch nothing is asked.
        opcion("UsaVendedores", false);
        // The count is taken just before the start. Company 41 has no seller and would otherwise
        // bring up the picker, as the blocks above show.
        const int antes = v.preguntas;
        ASSERT_TRUE(InicComprobante(con(F::TFFactArticulos, 41).Edicion()));
        EXPECT_EQ(v.preguntas, antes);
    }
}

// Permission 20 allows editing the description, 21 the price, and 22 holds the maximum amount. The
// table covers none of them, each flag with a limit, an empty limit that counts as 0, and a limit
// that is not a number, which refuses the start.
TEST_F(InicComprobanteTest, PermisosDelUsuario)
{
    Vendedores v(0);
    struct Caso
    {
        std::vector<std::pair<int, const char *>> permisos;
        bool arranca, descripcion, precio;
        const char *limite;
    };
    const Caso casos[] = {
        { {}, true, false, false, "0" },
        { { { 20, "" }, { 22, "1500.50" } }, true, true, false, "1500.5" },
        { { { 21, "" }, { 22, "" } }, true, false, true, "0" },
        { { { 22, "mil" } }, false, false, false, "0" },
    };
    for (const Caso &c : casos) {
        // The cases share one user, so the rows of the previous case must go or its permissions
        // would add to the next.
        exec("DELETE FROM UsuariosPermisos");
        for (const auto &[id, valor] : c.permisos)
            permiso(id, valor);
        MsjGuion msj;
        TFrmFacturador &frm = con(F::TFFactArticulos, 40);
        // Starts from 1, a value that no case expects, so a resulting 0 must have been written by
        // the start and cannot be a leftover.
        frm.Edicion().ValorLmtMax = imp("1");
        SCOPED_TRACE(c.limite);
        EXPECT_EQ(InicComprobante(frm.Edicion()), c.arranca);
        EXPECT_EQ(frm.Edicion().InicializoComp, c.arranca);
        if (!c.arranca) {
            EXPECT_EQ(msj.ultimo().texto,
                QStringLiteral("Error al obtener valor de permiso PerLimiteMaxAlFacturar"));
            EXPECT_EQ(frm.ResultadoModal(), QMessageBox::Cancel);
            // After a refusal the permission fields are not compared, so the last case's flags and
            // limit serve no check beyond the trace text.
            continue;
        }
        EXPECT_EQ(frm.Edicion().PerEditarDescrip, c.descripcion);
        EXPECT_EQ(frm.Edicion().PerEditarPrecio, c.precio);
        EXPECT_EQ(frm.Edicion().ValorLmtMax, imp(c.limite));
    }
}

// The list counter runs through the whole test: 0 for the branch's own currency, 1 when dollars
// are picked, 2 for the cancelled list and 3 for the purchase order.
TEST_F(InicComprobanteTest, DivisasYCotizacionEquivalente)
{
    Vendedores v(0);
    QChar elegida;
    int listas = 0;
    platform::ScopedHook<TModalResult(QChar &)> divisas(
        ServiciosFacturador().MostrarDivisas, [&](QChar &d) {
            ++listas;
            // The reference is written even when the answer is Cancel, then with a null character.
            // The later check that the draft keeps P thus proves that a cancelled list's value is
            // ignored.
            d = elegida;
            return elegida.isNull() ? TModalResult(QMessageBox::Cancel)
                                    : TModalResult(QMessageBox::Ok);
        });
    // The branch's currency, the equivalent one at its value; nothing asked.
    TFrmFacturador &frm = con(F::TFFactArticulos, 40);
    ASSERT_TRUE(InicComprobante(frm.Edicion()));
    EXPECT_EQ(listas, 0);
    EXPECT_EQ(texto("DivisaComprobante"), QStringLiteral("P"));
    EXPECT_EQ(columnaCabecera("CotizacionDivisaComprobante"), imp("1"));
    EXPECT_EQ(texto("DivisaEq"), QStringLiteral("D"));
    // The rate is the Valor seeded for D, 1000, while the voucher's own currency P stands at 1.
    EXPECT_EQ(columnaCabecera("CotizacionDivisaEQ"), imp("1000"));
    EXPECT_EQ(frm.Edicion().CotizacionDivisaEq, imp("1000"));
    EXPECT_FALSE(frm.Edicion().MuestraMonedaEq);
    // The symbol in front is the currency's Abreviacion, so it turns into U$S when dollars are
    // chosen below.
    EXPECT_EQ(frm.Edicion().FormatoTotal, QStringLiteral("$ #,##0.00"));

    // The branch asks: dollars chosen, the equivalent panel shows; a typed rate reaches the draft.
    opcion("PreguntaDivisaAlFactura", true);
    elegida = QLatin1Char('D');
    TFrmFacturador &dolares = con(F::TFFactArticulos, 40);
    ASSERT_TRUE(InicComprobante(dolares.Edicion()));
    EXPECT_EQ(listas, 1);
    EXPECT_EQ(texto("DivisaComprobante"), QStringLiteral("D"));
    EXPECT_EQ(columnaCabecera("CotizacionDivisaComprobante"), imp("1000"));
    EXPECT_TRUE(dolares.Edicion().MuestraMonedaEq);
    EXPECT_EQ(dolares.Edicion().FormatoTotal, QStringLiteral("U$S #,##0.00"));
    // With the voucher in D, the typed rate goes to two places: the equivalent rate held by the
    // screen and the voucher's rate in the draft. Both started from 1000.
    CambiarCotizacionEq(dolares.Edicion(), imp("950.5"));
    EXPECT_EQ(dolares.Edicion().CotizacionDivisaEq, imp("950.5"));
    EXPECT_EQ(columnaCabecera("CotizacionDivisaComprobante"), imp("950.5"));

    // A cancelled list keeps the branch's currency.
    elegida = QChar();
    ASSERT_TRUE(InicComprobante(con(F::TFFactArticulos, 40).Edicion()));
    EXPECT_EQ(texto("DivisaComprobante"), QStringLiteral("P"));

    // A purchase order always asks, and starts without seller, perceptions or user limits.
    opcion("PreguntaDivisaAlFactura", false);
    opcion("VendedorObligatorio", true);
    // The text "mil" stops a sale in PermisosDelUsuario. That the order starts with it shows its
    // start does not depend on this limit.
    permiso(22, "mil");
    elegida = QLatin1Char('D');
    TFrmFacturador &orden = con(F::TFNOrdenCompraArticulos, 43);
    ASSERT_TRUE(InicComprobante(orden.Edicion()));
    EXPECT_EQ(texto("Tipo"), QStringLiteral("10"));
    EXPECT_EQ(texto("DivisaComprobante"), QStringLiteral("D"));
    // The third list appears with PreguntaDivisaAlFactura switched off again, so it is the mode
    // that asks and not the branch's option.
    EXPECT_EQ(listas, 3);
    EXPECT_EQ(texto("Id_Vendedor"), QStringLiteral("0"));
    // Supplier 43 has no seller and the branch demands one, yet the picker stays closed.
    EXPECT_EQ(v.preguntas, 0);
}

// The supplier's number and dates of a purchase, answered by the test.
struct DatosCompra
{
    DatosCompra()
        : numero(ServiciosFacturador().PedirNroCompLegal,
            [this](const QString &titulo, QString &pv, QString &nro) {
                // The proposed number is kept before nro is overwritten with the typed one. Both
                // references are written even when aceptaNumero is false, so the caller has to go
                // by the returned value.
                tituloNumero = titulo;
                propuesto = nro;
                pv = ptoVta;
                nro = numeroTipeado;
                return aceptaNumero;
            })
        , fechas(ServiciosFacturador().PedirFechasCompra,
              [this](TDateTime &f, TDateTime &l, TDateTime &v) {
                  // Counted before the cancel is decided, so 0 means that the dialog was never
                  // reached.
                  ++pedidosFechas;
                  if (!aceptaFechas)
                      return TModalResult(QMessageBox::Cancel);
                  // Three different dates, so a mix-up between issue, VAT book and due date would
                  // show in the draft.
                  f = QDateAFecha(QDate(2026, 3, 10));
                  l = QDateAFecha(QDate(2026, 3, 15));
                  v = QDateAFecha(QDate(2026, 4, 10));
                  return TModalResult(QMessageBox::Ok);
              })
        , fecha(ServiciosFacturador().PedirFecha, [this](const QString &, TDateTime &f) {
            // The single date question, used by a purchase budget in place of the three dates.
            ++pedidosFecha;
            f = QDateAFecha(QDate(2026, 2, 1));
            return TModalResult(QMessageBox::Ok);
        })
    { }
    platform::ScopedHook<bool(const QString &, QString &, QString &)> numero;
    platform::ScopedHook<TModalResult(TDateTime &, TDateTime &, TDateTime &)> fechas;
    platform::ScopedHook<TModalResult(const QString &, TDateTime &)> fecha;
    QString ptoVta = QStringLiteral("0002");
    QString numeroTipeado = QStringLiteral("00000123");
    bool aceptaNumero = true;
    bool aceptaFechas = true;
    QString tituloNumero, propuesto;
    int pedidosFechas = 0;
    int pedidosFecha = 0;
};

TEST_F(InicComprobanteTest, CompraPideNumeroYFechas)
{
    DatosCompra d;
    MsjGuion msj;
    TFrmFacturador &frm = con(F::TFFCompraArticulos, 43);
    ASSERT_TRUE(InicComprobante(frm.Edicion()));
    EXPECT_TRUE(frm.Edicion().InicializoComp);
    // Supplier 43 in purchase mode gives type 26, whose name is also the title of the number
    // question.
    EXPECT_EQ(texto("Tipo"), QStringLiteral("26"));
    EXPECT_EQ(d.tituloNumero, GetNombreComprobante(26));
    EXPECT_TRUE(d.propuesto.isEmpty());
    EXPECT_EQ(texto("NroPtoVta"), QStringLiteral("0002"));
    // The number is typed as 00000123 and stored as 123, while the point of sale keeps its zeros.
    // The status text pads the number to eight digits again.
    EXPECT_EQ(texto("Numero"), QStringLiteral("123"));
    EXPECT_EQ(texto("DATE(Fecha_y_Hora)"), QStringLiteral("2026-03-10"));
    EXPECT_EQ(texto("FechaLibroIVA"), QStringLiteral("2026-03-15"));
    EXPECT_EQ(texto("VENCE"), QStringLiteral("2026-04-10"));
    // Just the end is compared, because the start of the status text is not this test's concern.
    EXPECT_TRUE(frm.Edicion().TextoStatus1.endsWith(QStringLiteral(" 0002-00000123 - 10/03/26")))
        << frm.Edicion().TextoStatus1.toStdString();
    EXPECT_TRUE(msj.pedidos().empty());
}

TEST_F(InicComprobanteTest, CompraConNumeroYaGuardadoDelProveedor)
{
    // The saved invoice has point of sale 0002, type 26, number 123 and supplier 43: what
    // DatosCompra types, once the zeros are dropped. A change to its defaults would keep the
    // duplicate from being found.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, "
         "TipoComprobante, NroComprobante, Id_Empresa, Id_Emisor, Estado) VALUES "
         "(1, 5, 1, 0, '0002', 26, '123', 43, 43, 20)");
    DatosCompra d;
    {
        MsjGuion msj;
        TFrmFacturador &frm = con(F::TFFCompraArticulos, 43);
        // Taken before the start, because a refusal replaces the draft and IdCompTmp then gives
        // another id.
        const qint64 anterior = frm.Edicion().IdCompTmp();
        EXPECT_FALSE(InicComprobante(frm.Edicion()));
        EXPECT_FALSE(frm.Edicion().InicializoComp);
        ASSERT_EQ(msj.pedidos().size(), 1u);
        EXPECT_TRUE(msj.ultimo().texto.startsWith(QStringLiteral("Ya existe")));
        // The duplicate is found right after the number, before the dates are asked.
        EXPECT_EQ(d.pedidosFechas, 0);
        // The draft was discarded and a new, empty one stands in its place.
        EXPECT_FALSE(existe(anterior));
        EXPECT_TRUE(existe(frm.Edicion().IdCompTmp()));
        EXPECT_EQ(texto("Id_Empresa"), QStringLiteral("0"));
    }
    // The same number from another supplier is another voucher.
    ASSERT_TRUE(InicComprobante(con(F::TFFCompraArticulos, 44).Edicion()));

    // A cancelled number or dates dialog also leaves a new draft.
    for (bool numero : { false, true }) {
        // The first pass refuses the number, so the dates are not reached; the second accepts it
        // and cancels the dates. Number 77 is not among the saved invoices, so the cancel and not
        // the duplicate check stops both.
        d.aceptaNumero = numero;
        d.aceptaFechas = false;
        d.numeroTipeado = QStringLiteral("77");
        TFrmFacturador &frm = con(F::TFFCompraArticulos, 44);
        const qint64 anterior = frm.Edicion().IdCompTmp();
        EXPECT_FALSE(InicComprobante(frm.Edicion()));
        EXPECT_FALSE(existe(anterior));
        EXPECT_TRUE(existe(frm.Edicion().IdCompTmp()));
    }
}

TEST_F(InicComprobanteTest, CompraConElDialogoDeFechas)
{
    // The number is scripted; the dates go through the purchase dates dialog as a user fills it.
    DatosCompra d;
    // Installed over the scripted dates hook of d. Being declared later it is destroyed first, so
    // the hooks come off in reverse order.
    platform::ScopedHook<TModalResult(TDateTime &, TDateTime &, TDateTime &)> real(
        ServiciosFacturador().PedirFechasCompra, PedirFechasCompra);
    // The modal dialog blocks InicComprobante, so the filling must be queued beforehand. The timer
    // fires once the dialog's event loop runs and finds it as the active modal window.
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<TFrmArticulosCompras3Fechas *>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        f->DtpFecha->setDate(QDate(2026, 5, 4));
        f->DtpFechaLibroIVA->setDate(QDate(2026, 5, 6));
        f->DtpFechaVto->setDate(QDate(2026, 6, 3));
        // Accepting closes the dialog and lets the blocked start go on with the three dates.
        f->Aceptar();
    });
    TFrmFacturador &frm = con(F::TFFCompraArticulos, 43);
    ASSERT_TRUE(InicComprobante(frm.Edicion()));
    EXPECT_EQ(texto("DATE(Fecha_y_Hora)"), QStringLiteral("2026-05-04"));
    EXPECT_EQ(texto("FechaLibroIVA"), QStringLiteral("2026-05-06"));
    EXPECT_EQ(texto("VENCE"), QStringLiteral("2026-06-03"));
}

TEST_F(InicComprobanteTest, EntrarALaGrillaSinEmpresa)
{
    Vendedores v(0);
    DatosCompra d;
    MsjGuion msj;
    // A purchase and the express order need their company first.
    for (F modo : { F::TFFCompraArticulos, F::TFNPedidoArticulosExpress }) {
        TFrmFacturador &frm = con(modo, 0);
        // Connected to each new screen in turn, so the count of 1 belongs to that mode alone.
        QSignalSpy foco(&frm.Edicion(), &TEdicionComprobante::FocoPedido);
        EXPECT_FALSE(EntrarGrillaFacturador(frm));
        EXPECT_FALSE(frm.Edicion().InicializoComp);
        EXPECT_EQ(msj.ultimo().texto, QStringLiteral("Debe seleccionar una Empresa."));
        ASSERT_EQ(foco.count(), 1);
        EXPECT_EQ(foco.at(0).at(0).value<TFrmFacturador::TFoco>(),
            modo == F::TFFCompraArticulos ? TFrmFacturador::TFoco::CodigoEmpresa
                                          : TFrmFacturador::TFoco::BuscarEmpresaExpress);
    }
    // A sale to a final consumer starts at once, and only once.
    msj.limpiar();
    // The messages of the two refusals had to be cleared before this, or the final check that
    // nothing was said would fail.
    TFrmFacturador &frm = con(F::TFFactArticulos, 0);
    EXPECT_TRUE(EntrarGrillaFacturador(frm));
    EXPECT_TRUE(frm.Edicion().InicializoComp);
    const qint64 borrador = frm.Edicion().IdCompTmp();
    // The second entry finds InicializoComp set and returns true with the same draft id, so moving
    // in and out of the grid does not restart the voucher.
    EXPECT_TRUE(EntrarGrillaFacturador(frm));
    EXPECT_EQ(frm.Edicion().IdCompTmp(), borrador);
    EXPECT_TRUE(msj.pedidos().empty());
}

TEST_F(InicComprobanteTest, PresupuestoDeCompraProponeLaFechaComoNumero)
{
    DatosCompra d;
    d.numeroTipeado = QStringLiteral("260201");
    TFrmFacturador &frm = con(F::TFPresupuestoCompraArticulos, 43);
    ASSERT_TRUE(InicComprobante(frm.Edicion()));
    const QDate hoy = FechaAQDate(GetFechaHoraServidor());
    // The proposal is the server's date as six digits: 1 February 2026 would give 260201.
    EXPECT_EQ(d.propuesto, hoy.toString(QStringLiteral("yyMMdd")));
    EXPECT_EQ(d.pedidosFecha, 1);
    EXPECT_EQ(d.pedidosFechas, 0);
    // The single date of the hook, 1 February 2026, fills issue, VAT book and due date alike.
    for (const char *c : { "DATE(Fecha_y_Hora)", "FechaLibroIVA", "VENCE" })
        EXPECT_EQ(texto(c), QStringLiteral("2026-02-01")) << c;
}

TEST_F(InicComprobanteTest, SinFormularioNoArrancaYDescartaElBorrador)
{
    Vendedores v(0);
    MsjGuion msj;
    // forms.ini still names tipo12.frm, so the layout is configured but its file cannot be loaded.
    QFile::remove(puesto.archivo(QStringLiteral("tipo12.frm")));
    TFrmFacturador &frm = con(F::TFFactArticulos, 40);
    const qint64 anterior = frm.Edicion().IdCompTmp();
    QSignalSpy panel(&frm.Edicion(), &TEdicionComprobante::PanelEmpresaHabilitado);
    EXPECT_FALSE(InicComprobante(frm.Edicion()));
    EXPECT_FALSE(frm.Edicion().InicializoComp);
    EXPECT_EQ(frm.ResultadoModal(), QMessageBox::Cancel);
    EXPECT_FALSE(existe(anterior));
    // Unlike a cancelled purchase, which leaves a new draft in place, this failure leaves none, in
    // line with the Cancel set as modal result.
    EXPECT_EQ(borradores(), 0) << "sin borrador nuevo: la pantalla se cierra";
    ASSERT_EQ(panel.count(), 1);
    EXPECT_TRUE(panel.at(0).at(0).toBool());
    EXPECT_EQ(msj.pedidos().size(), 1u);
}

TEST_F(InicComprobanteTest, MovimientoDeStockPideDepositoDeIngreso)
{
    exec("UPDATE Sucursales SET DefaultIdDepositoIN = 4, DefaultIdDepositoOUT = 5 WHERE "
         "Id_Sucursal = 1");
    // Needed after the direct update, so that the session's branch carries the default deposits 4
    // and 5.
    ASSERT_TRUE(PosicionarSucursal(1));
    std::vector<QString> titulos;
    int respuesta = 9;
    platform::ScopedHook<TModalResult(const QString &, bool, int &)> depositos(
        ServiciosCondiciones().MostrarDepositos, [&](const QString &t, bool, int &id) {
            titulos.push_back(t);
            // The title is stored first, so the size is 1 on the first question, where the
            // proposed deposit must be the default 4. On later questions id is compared with
            // itself and nothing is checked.
            EXPECT_EQ(id, titulos.size() == 1 ? 4 : id);
            if (respuesta == 0)
                return TModalResult(QMessageBox::Cancel);
            id = respuesta;
            return TModalResult(QMessageBox::Ok);
        });
    platform::ScopedHook<void(int, QString &, QString &)> nombres(
        ServiciosCondiciones().GetCodigoNombreDeposito, [](int id, QString &c, QString &n) {
            c = QStringLiteral("D%1").arg(id);
            n = QStringLiteral("Depósito %1").arg(id);
        });

    TFrmFacturador &frm = con(F::TFIngresoStock, 0);
    ASSERT_TRUE(InicComprobante(frm.Edicion()));
    // The layouts written by SetUp have 20 lines, so this 30 does not come from one of them.
    EXPECT_EQ(RenglonesFormulario, 30);
    ASSERT_EQ(titulos.size(), 1u);
    EXPECT_EQ(titulos[0], QStringLiteral("Seleccione el deposito de Ingreso"));
    EXPECT_EQ(frm.Edicion().IdDepositoIN, 9);
    // The outgoing deposit takes the branch's default 5 without a question, while the 9 picked
    // replaces the incoming 4.
    EXPECT_EQ(frm.Edicion().IdDepositoOUT, 5);
    EXPECT_EQ(frm.Edicion().TextoDeposito, QStringLiteral("D9 - Depósito 9"));

    // The "..." button: a cancel changes nothing.
    respuesta = 0;
    EXPECT_FALSE(CambiarDeposito(frm.Edicion()));
    EXPECT_EQ(frm.Edicion().IdDepositoIN, 9);
    respuesta = 11;
    EXPECT_TRUE(CambiarDeposito(frm.Edicion()));
    EXPECT_EQ(frm.Edicion().IdDepositoIN, 11);
    EXPECT_EQ(frm.Edicion().TextoDeposito, QStringLiteral("D11 - Depósito 11"));

    // A preset incoming deposit is not asked; an outgoing movement shows the outgoing deposit.
    DepositoINPreset = 6;
    // Emptied so that the checks below count just the questions asked once the preset is in force.
    titulos.clear();
    TFrmFacturador &preset = con(F::TFIngresoStock, 0);
    ASSERT_TRUE(InicComprobante(preset.Edicion()));
    EXPECT_TRUE(titulos.empty());
    EXPECT_EQ(preset.Edicion().IdDepositoIN, 6);
    TFrmFacturador &egreso = con(F::TFEgresoStock, 0);
    ASSERT_TRUE(InicComprobante(egreso.Edicion()));
    EXPECT_TRUE(titulos.empty());
    // The incoming preset 6 is still set, so a 5 shows that an outgoing movement looks at the
    // other deposit.
    EXPECT_EQ(egreso.Edicion().IdDepositoMostrado, 5);
}

TEST_F(InicComprobanteTest, ReiniciarDejaUnBorradorLimpio)
{
    Vendedores v(0);
    TFrmFacturador &frm = con(F::TFFactArticulos, 40);
    ASSERT_TRUE(InicComprobante(frm.Edicion()));
    // A detail line with no fields changed, so that the reset has a row to delete and the count of
    // 0 below means something.
    renglon([](platform::Query &) {});
    const qint64 anterior = frm.Edicion().IdCompTmp();
    // Both spies are connected after the start, so their counts cover the signals of the reset
    // alone.
    QSignalSpy panel(&frm.Edicion(), &TEdicionComprobante::PanelEmpresaHabilitado);
    QSignalSpy foco(&frm.Edicion(), &TEdicionComprobante::FocoPedido);

    ReiniciarFacturador(frm.Edicion(), true);
    EXPECT_FALSE(frm.Edicion().InicializoComp);
    EXPECT_NE(frm.Edicion().IdCompTmp(), anterior);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle")), 0);
    // One draft in the table and a different id: the old one was deleted and another created, not
    // emptied and reused.
    EXPECT_EQ(borradores(), 1);
    EXPECT_EQ(texto("Id_Empresa"), QStringLiteral("0"));
    // The draft row and the company held in memory are cleared separately, so both are checked. A
    // company left in memory could reach the next voucher.
    EXPECT_EQ(frm.Edicion().Emp.IdEmpresa, 0);
    EXPECT_TRUE(frm.Edicion().TextoVendedor.isEmpty());
    EXPECT_TRUE(frm.Edicion().MyQCompDetTMP()->isEmpty());
    ASSERT_EQ(panel.count(), 1);
    EXPECT_TRUE(panel.at(0).at(0).toBool());
    ASSERT_EQ(foco.count(), 1);
    EXPECT_EQ(
        foco.at(0).at(0).value<TFrmFacturador::TFoco>(), TFrmFacturador::TFoco::CodigoEmpresa);

    // The next voucher, with no company, is a final consumer's: no seller inherited.
    MsjGuion msj;
    ASSERT_TRUE(InicComprobante(frm.Edicion()))
        << msj.textos().join(QLatin1Char('|')).toStdString();
    // The first voucher on this screen had seller 60, so a 0 shows that nothing of it survived the
    // reset.
    EXPECT_EQ(texto("Id_Vendedor"), QStringLiteral("0"));
}

} // namespace
} // namespace pruebas
