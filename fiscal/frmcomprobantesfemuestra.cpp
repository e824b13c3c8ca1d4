/*
 * The dialog lists the stored electronic vouchers that are not authorised yet and runs the steps
 * that authorise them or ask the agency about a number. The list and the total below it are built
 * from the same FROM and WHERE pieces, so both describe the same rows. Autorizar and
 * AutorizarTodos hand ids to AutorizarUno, which does the work for one voucher and stops at the
 * first step that fails. Handlers that may change a voucher end in Abrir, which rereads the list
 * and tries to return to the row that was selected. The agency queries use ElegirPtoVtaYTipo and
 * do not depend on the selected row.
 */
#include "fiscal/frmcomprobantesfemuestra.h"

#include "articles/pantalla/formsarticulos.h"
#include "fiscal/autorizacionfe.h"
#include "fiscal/frmcomprobantesfeconsulta.h"
#include "fiscal/serviciosfe.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/filaactual.h"
#include "foundation/frmintdlg.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/servicioscomprobantes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr TFiltroSistema kFiltro = 0x20 | 0x02 | 0x01; // not deleted, branch, entity

// The aliases F and CA are the ones Condicion refers to, so the two pieces must be used together.
const QString kDesde = QStringLiteral("FROM Facturas AS F, ComprobantesCalc AS CA");

QStringList Condicion()
{
    // The first test joins the two tables; without it the comma in kDesde would pair each invoice
    // with every row of ComprobantesCalc. The text carries no ordering and no semicolon, so Abrir
    // can append its ORDER BY and the total can use it as it is.
    return { QStringLiteral("WHERE (F.Id_Comprobante = CA.Id_Comp)"),
        QStringLiteral("  AND (CA.EsFE OR CA.EsFEx)AND NOT CA.Autorizado"),
        QStringLiteral("  AND ") + ArmaFiltroSistema(kFiltro, QStringLiteral("F")) };
}

int MenorTipo(const SetOfByte &tipos)
{
    // For a set of 6 and 11 the result is 6. An empty set gives 0, which ElegirPtoVtaYTipo treats
    // as no choice.
    for (int t = 0; t < 256; ++t)
        if (tipos.contiene(t))
            return t;
    return 0;
}

// A point of sale of those classes, then one type among those offered (the lowest chosen);
// false when either is cancelled.
bool ElegirPtoVtaYTipo(const SetOfByte &clases, quint16 &idPtoVta, quint8 &tipo,
    const std::function<SetOfByte(int clase)> &ofrecidos, bool tipoPrimero = false)
{
    // The set goes into the selection dialog as the offer and is read afterwards as what the user
    // marked. If 1 and 6 come back, type 1 is kept, because the callers work with a single type.
    const auto elegirTipo = [&](int clase) {
        SetOfByte tipos = ofrecidos(clase);
        SetOfByte estados;
        if (SeleccionarTiposEstadosComprobantes(tipos, estados, true, false, false)
            != TModalResult::Ok)
            return false;
        tipo = quint8(MenorTipo(tipos));
        return tipo != 0;
    };
    // The class of the point of sale is not known yet in this order, so the offer is asked for
    // class 0. A caller that sets tipoPrimero needs an offer that does not depend on the class, as
    // ConsultarCAE has.
    if (tipoPrimero && !elegirTipo(0))
        return false;
    // An accepted dialog with id 0 means that no point of sale was chosen and counts as cancelled.
    if (SeleccionarPuntoDeVenta(clases, idPtoVta, GetIdEntidad()) != TModalResult::Ok
        || idPtoVta == 0)
        return false;
    if (tipoPrimero)
        return true;
    // The selection returns just the id, so the class that decides which types are offered is read
    // here. A missing row gives class 0.
    auto q = LeerDtMod(
        { QStringLiteral(
            "SELECT Id_PtoVtaClase AS Result FROM PuntosDeVentas WHERE Id_PtoVta = :id") },
        QStringLiteral("id"), idPtoVta);
    return elegirTipo(q->isEmpty() ? 0 : int(q->fieldByName(QStringLiteral("Result")).asInteger()));
}

QString NroPtoVtaDe(quint16 idPtoVta)
{
    auto q = LeerDtMod(
        { QStringLiteral("SELECT NroPtoVta AS Result FROM PuntosDeVentas WHERE Id_PtoVta = :id") },
        QStringLiteral("id"), idPtoVta);
    // The digits are what callers convert with toInt. A point of sale that is not found gives an
    // empty text, which converts to 0.
    return q->isEmpty() ? QString()
                        : SoloNumeros(q->fieldByName(QStringLiteral("Result")).asString());
}

SetOfByte TiposDomesticos()
{
    // The three families are joined first, and then three single types and the letter E types are
    // taken out. ConsultarProximoNro offers this set for points of sale other than class 5, which
    // has its own E types.
    SetOfByte t = TiposFacturas + TiposNotasDebito + TiposNotasCredito;
    for (int x : { 2, 86, 87 })
        t.excluir(x);
    return t - TiposLetraE;
}

} // namespace

TFrmComprobantesFEMuestra::TFrmComprobantesFEMuestra(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Muestra Comprobantes Electrónicos no Autorizados"), false,
        QStringLiteral("Salir"))
{
    setObjectName(QStringLiteral("FrmComprobantesFEMuestra"));
    MyQMuestraComprobantesFE = CrearConsultaDtMod(this, "MyQMuestraComprobantesFE");
    MyQReal = CrearConsultaDtMod(this, "MyQReal");
    // No button is tied to this action here. AutorizarUno asks whether it is enabled to decide on
    // the dispatch step, so it acts as a switch.
    ActUsaExpedicion
        = CrearControl<QAction>(this, "ActUsaExpedicion", QStringLiteral("Usa Expedición"));

    auto *raiz = new QVBoxLayout(this);
    auto *cuerpo = new QHBoxLayout;
    auto *lista = new QVBoxLayout;
    cxGrdComprobantes = CrearGrillaDatos(this, "cxGrdComprobantes");
    cxGrdComprobantes->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrdComprobantes->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrdComprobantes->verticalHeader()->setVisible(false);
    lista->addWidget(cxGrdComprobantes, 1);
    LblSinComprobantes = AgregarAvisoSinFilas(
        lista, this, "LblSinComprobantes", QStringLiteral("Sin comprobantes para autorizar"));
    cuerpo->addLayout(lista, 1);

    auto *lado = new QVBoxLayout;
    CrearBotones(this,
        { { BtnAutorizar, "BtnAutorizar", QStringLiteral("Autorizar Comprobante") },
            { BtnAutorizarTodos, "BtnAutorizarTodos", QStringLiteral("Autorizar Todos") },
            { BtnProximoNro, "BtnProximoNro", QStringLiteral("Consultar proximo Nro.") },
            { BtnConsultarAutorizados, "BtnConsultarAutorizados",
                QStringLiteral("Consultar Comp.Autorizados") },
            { BtnConsultarCAE, "BtnConsultarCAE", QStringLiteral("Consultar CAE") },
            { BtnSetNroCAE, "BtnSetNroCAE", QStringLiteral("Set Nro. y CAE") } });
    lado->addWidget(BtnAutorizar);
    lado->addWidget(BtnAutorizarTodos);
    lado->addStretch(1);
    lado->addWidget(BtnSetNroCAE);
    lado->addWidget(BtnProximoNro);
    lado->addWidget(BtnConsultarAutorizados);
    lado->addWidget(BtnConsultarCAE);
    cuerpo->addLayout(lado);
    raiz->addLayout(cuerpo, 1);
    BtnCancelar->setVisible(false);
    // With no other button focused, Enter goes to the accept button and not to one that starts an
    // authorisation.
    BtnAceptar->setDefault(true);
    raiz->addLayout(FilaBotones());
    StatusBar = CrearControl<QLabel>(this, "StatusBar");
    raiz->addWidget(StatusBar);

    ConectarClics(this,
        { { BtnAutorizar, &TFrmComprobantesFEMuestra::Autorizar },
            { BtnAutorizarTodos, &TFrmComprobantesFEMuestra::AutorizarTodos },
            { BtnProximoNro, &TFrmComprobantesFEMuestra::ConsultarProximoNro },
            { BtnConsultarAutorizados, [] { MostrarComprobantesFEConsulta(); } },
            { BtnConsultarCAE, &TFrmComprobantesFEMuestra::ConsultarCAE },
            { BtnSetNroCAE, &TFrmComprobantesFEMuestra::SetNroYCAE } });
    // The voucher may be changed in the form that opens, so the list is reread afterwards. An id
    // of 0 means there is no current row and nothing opens.
    connect(cxGrdComprobantes, &QAbstractItemView::doubleClicked, this, [this] {
        if (const qint32 id = IdActual()) {
            AbrirComprobante(id);
            Abrir();
        }
    });
    AplicarPermisos(this);
    // This comes after AplicarPermisos so that the supervisor test has the last word on whether
    // the button is seen.
    BtnSetNroCAE->setVisible(EsSupervisor());
    resize(900, 520);
}

void TFrmComprobantesFEMuestra::Abrir()
{
    // The id is taken before close, because the current row is lost with the open result.
    const qint32 actual = IdActual();
    MyQMuestraComprobantesFE->close();
    // The legal number is the point of sale, a hyphen and the number padded to eight digits: 0003
    // and 57 give 0003-00000057. The padding also makes the text order follow the numeric order
    // within one point of sale and type.
    MyQMuestraComprobantesFE->setSql(
        QStringList { QStringLiteral("SELECT F.Id_Comprobante, F.Id_PtoVta,"),
            QStringLiteral("       CONCAT(F.NroPtoVta,'-',LPAD(F.NroComprobante,8,'0'))AS "
                           "NroComprobanteLegal,"),
            QStringLiteral("       F.TipoComprobante AS Tipocomprobante, F.CodigoEmpresa, "
                           "F.NombreEmpresa, F.CodigoEmisor,"),
            QStringLiteral(
                "       F.NroPtoVta, F.NroComprobante, F.Fecha, F.Total, F.Saldo, F.Estado,"),
            QStringLiteral("       GetNombreAbrevComprobante(F.TipoComprobante)AS TipoAbreviado,"),
            QStringLiteral("       GetNombreEstado(F.Estado)AS EstadoSTR"), kDesde }
        + Condicion()
        + QStringList { QStringLiteral("ORDER BY TipoAbreviado, NroComprobanteLegal, F.Fecha;") });
    MyQMuestraComprobantesFE->open();
    FormatearCamposFecha(QStringLiteral("DD/MM/YY"), MyQMuestraComprobantesFE);
    FormatearCamposReales(MyQMuestraComprobantesFE);
    for (int i = 0; i < MyQMuestraComprobantesFE->fieldCount(); ++i) {
        platform::Field &f = MyQMuestraComprobantesFE->field(i);
        // One table decides both which columns are seen and their captions. The others are hidden
        // but stay in the dataset, where locate and IdActual still need Id_Comprobante.
        static const QHash<QString, QString> titulos { { QStringLiteral("Fecha"),
                                                           QStringLiteral("Fecha") },
            { QStringLiteral("TipoAbreviado"), QStringLiteral("Tipo") },
            { QStringLiteral("NroComprobanteLegal"), QStringLiteral("Número") },
            { QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa") },
            { QStringLiteral("Total"), QStringLiteral("Total") } };
        f.setVisible(titulos.contains(f.name()));
        if (f.isVisible())
            f.setDisplayLabel(titulos.value(f.name()));
    }
    cxGrdComprobantes->setDataset(MyQMuestraComprobantesFE);
    // A voucher authorised in the meantime is no longer in the list, so this search may find
    // nothing.
    if (actual)
        MyQMuestraComprobantesFE->locate(QStringLiteral("Id_Comprobante"), actual);
    // Abrir runs again after each operation on the same dataset object. Without the unique flag
    // each run would add a connection, and a single scroll would repeat the total query as many
    // times. The flag works with a member function, not with a lambda.
    connect(MyQMuestraComprobantesFE, &platform::Dataset::afterScroll, this,
        &TFrmComprobantesFEMuestra::ActualizarEstado, Qt::UniqueConnection);
    // Called directly because the connection is made after the first open, and an empty list may
    // not scroll at all.
    ActualizarEstado();
}

void TFrmComprobantesFEMuestra::ActualizarEstado()
{
    // The dataset may be closed when this runs, and then it counts as having no rows.
    const int filas
        = MyQMuestraComprobantesFE->isActive() ? MyQMuestraComprobantesFE->recordCount() : 0;
    BtnAutorizar->setEnabled(filas > 0);
    // With one row the single authorisation does the same job, so the button for all needs at
    // least two.
    BtnAutorizarTodos->setEnabled(filas > 1);
    LblSinComprobantes->setVisible(filas == 0);
    MyQReal->close();
    // The server adds the total again on each call instead of the form adding the rows shown, so
    // the figure reflects the table at that moment and can differ from an older list.
    MyQReal->setSql(
        QStringList { QStringLiteral("SELECT SUM(Total)AS Result"), kDesde } + Condicion());
    MyQReal->open();
    // A SUM over no rows still returns one row, holding NULL, so an empty list is told by filas
    // and not by this result.
    const TImporte total = MyQReal->isEmpty()
        ? TImporte()
        : ImporteCampo(MyQReal->fieldByName(QStringLiteral("Result")));
    // The amount is turned into a floating value for the display mask alone and is not used in
    // further sums.
    StatusBar->setText(QStringLiteral("Comprobantes pendientes de autorizar : %1  |  Total : %2")
                           .arg(filas)
                           .arg(FormatearNumero(GetMascaraImporte(), total.ADoubleAproximado())));
}

qint32 TFrmComprobantesFEMuestra::IdActual() const
{
    return qint32(EnteroFilaActual(MyQMuestraComprobantesFE, "Id_Comprobante"));
}

bool TFrmComprobantesFEMuestra::AutorizarUno(qint32 id, bool soloPDF)
{
    TRComprobante comp;
    // The loaded voucher feeds the form of the next step, so an id that cannot be loaded ends the
    // operation before the agency is asked.
    if (!CargarComprobante(id, comp))
        return false;
    if (!ServiciosFE().AbrirFormularioComprobanteFE(comp))
        return false;
    // From here on the voucher is authorised. The dispatch row and the printing come later and do
    // not change the result, so true means authorised and not necessarily printed.
    if (!AutorizarComprobanteFE(id))
        return false;
    if (AccionHabilitada(ActUsaExpedicion))
        ServiciosFE().InsertarComprobanteExpedicion(id);
    // Printed with the agency's number.
    CargarComprobante(id, comp);
    // The copy loaded at the start predates the authorisation, so printing depends on the second
    // load just made.
    ServiciosFE().ImprimirComprobanteFE(comp, soloPDF);
    return true;
}

void TFrmComprobantesFEMuestra::Autorizar()
{
    const qint32 id = IdActual();
    if (!id || !MsjConfirmacion(QStringLiteral("Autorizar comprobante electrónico?.")))
        return;
    // The result is not looked at, since the list is reread in either case and a voucher that was
    // not authorised stays in it.
    AutorizarUno(id, false);
    Abrir();
}

void TFrmComprobantesFEMuestra::AutorizarTodos()
{
    if (!MsjConfirmacion(
            QStringLiteral("Autorizar todos los comprobantes electrónicos pendientes?.")))
        return;
    quint16 idPtoVta = 0;
    if (SeleccionarPuntoDeVenta(SetOfByte { 4 }, idPtoVta, GetIdEntidad()) != TModalResult::Ok
        || idPtoVta == 0)
        return;
    QList<qint32> ids;
    // The ids are copied out before any voucher is processed, so the loop that authorises does not
    // depend on the dataset's cursor or on rows that leave the list.
    for (MyQMuestraComprobantesFE->first(); !MyQMuestraComprobantesFE->eof();
         MyQMuestraComprobantesFE->next())
        ids << qint32(
            MyQMuestraComprobantesFE->fieldByName(QStringLiteral("Id_Comprobante")).asInteger());
    // The first failure ends the run. With ids 10, 11 and 12 and a failure at 11, voucher 10 stays
    // authorised and 12 is not tried. The reread list then shows what is left.
    for (qint32 id : ids)
        if (!AutorizarUno(id, true)) {
            MsjError(QStringLiteral("Se ha producido un error durante la Operación"));
            break;
        }
    Abrir();
}

void TFrmComprobantesFEMuestra::ConsultarProximoNro()
{
    quint16 idPtoVta = 0;
    quint8 tipo = 0;
    // The offer depends on the class: class 5 gets the three E types, and any other value,
    // including the 0 of a missing row, gets the domestic ones.
    if (!ElegirPtoVtaYTipo(SetOfByte { 4, 5 }, idPtoVta, tipo, [](int clase) {
            return clase == 5
                ? SetOfByte { TipoCmp::FacturaE, TipoCmp::NotaDebitoE, TipoCmp::NotaCreditoE }
                : TiposDomesticos();
        }))
        return;
    const QString nroPtoVta = NroPtoVtaDe(idPtoVta);
    bool ok = false;
    // The service is chosen by type and not by class. An E type goes to the FEX call and the rest
    // to the FE call, with the same arguments in both.
    const qint32 ultimo = TiposLetraE.contiene(tipo) || TiposComprobantesWSFEx.contiene(tipo)
        ? RecuperarUltimoNroFEX(idPtoVta, qint16(nroPtoVta.toInt()), tipo, &ok)
        : RecuperarUltimoNroFE(idPtoVta, qint16(nroPtoVta.toInt()), tipo, &ok);
    // A failed query has told the user already: no made-up number ending in 1.
    if (ok)
        MostrarProximoNroFE(tipo, nroPtoVta, ultimo);
}

void TFrmComprobantesFEMuestra::ConsultarCAE()
{
    quint16 idPtoVta = 0;
    quint8 tipo = 0;
    // The type is asked first here, which is possible because the offer is the same for every
    // class.
    if (!ElegirPtoVtaYTipo(
            SetOfByte { 4, 5 }, idPtoVta, tipo, [](int) { return TiposComprobantesWS; }, true))
        return;
    qint32 numero = 1;
    if (PedirEntero(QStringLiteral("Ingrese número de Factura"), numero) != TModalResult::Ok)
        return;
    QString cae;
    TDateTime vto = 0;
    // The code and its expiry date are filled in by the call and are read just when it returns
    // true.
    if (ConsultarCAEFE(idPtoVta, qint16(NroPtoVtaDe(idPtoVta).toInt()), tipo, numero, cae, vto))
        MsjInformacion(QStringLiteral("Comprobante ya autorizado, CAE : ") + cae
            + QStringLiteral(" ; F.Vto : ")
            + FechaAQDate(vto).toString(QStringLiteral("dd/MM/yyyy")));
    else
        MsjInformacion(QStringLiteral("Comprobante no autorizado"));
}

void TFrmComprobantesFEMuestra::SetNroYCAE()
{
    // The button is only shown to the supervisor; the handler checks again.
    const qint32 id = IdActual();
    if (!id)
        return;
    if (!EsSupervisor()) {
        MsjError(QStringLiteral("Sólo el supervisor puede asignar número y CAE."));
        return;
    }
    qint32 numero = 1;
    if (PedirEntero(QStringLiteral("Ingrese número de Factura"), numero) != TModalResult::Ok)
        return;
    // The user types the number alone; the authorisation code is not asked for, and the call
    // receives just the voucher's id and that number.
    AsignarNroYCAEFE(id, numero);
    Abrir();
}

TModalResult MostrarComprobantesFEMuestra()
{
    TFrmComprobantesFEMuestra f;
    // The list is loaded before the dialog is shown. Abrir returns nothing, so the form also
    // appears when no voucher is waiting, with its notice visible.
    f.Abrir();
    f.exec();
    return f.ResultadoModal();
}
