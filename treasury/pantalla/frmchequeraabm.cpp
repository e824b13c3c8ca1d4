/*
 * Maintains the list of checkbooks and, on request, shows the cheque numbers of the selected one
 * in a second grid. Abrir opens the list; from then on a row change runs Movida, which hides the
 * second grid and sets the buttons for the new row. Nueva and Editar share Pedir, which asks for
 * the data step by step, saves and returns to the saved row. Consultar rebuilds TMPChqChequera for
 * the current checkbook, and AnularNumero and VerCheque work on the row selected from it.
 */
#include "treasury/pantalla/frmchequeraabm.h"

#include "companies/clasesempresa.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "companies/frmempresascodigo.h"
#include "foundation/aperturadialogo.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmintdlg.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/chequeras.h"
#include "treasury/pantalla/frmchequesabm.h"
#include "treasury/pantalla/grillastesoreria.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TFrmChequeraABM::TFrmChequeraABM(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Chequeras Bancos"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmChequeraABM");
    MyQChequeras = CrearConsultaLectura(this, "MyQChequeras");
    MyQChequeras->setSql({ QStringLiteral("SELECT Id_Chequera, NroChequera, FechaCreacion, "
                                          "Id_BancoPropio, CodigoBanco, NroChqDesde, NroChqHasta, "
                                          "CantidadChq, GetNombreEstado(Estado) AS EstadoStr "
                                          "FROM Chequeras"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x61),
        QStringLiteral("ORDER BY CodigoBanco, NroChequera") });
    MyQNumeros = CrearConsultaLectura(this, "MyQNumeros");
    // NroCheque is cast to sort by value: compared as text, 10 would come before 9.
    MyQNumeros->setSql({ QStringLiteral("SELECT Id_Cheque, NroCheque, NroInterno, FechaEgreso, "
                                        "FechaDeposito, EntregadoA, Importe, EstadoStr "
                                        "FROM TMPChqChequera"),
        QStringLiteral("ORDER BY CAST(NroCheque AS UNSIGNED)") });

    GrdChequeras = CrearGrillaLectura(this, "GrdChequeras");
    raiz->addWidget(GrdChequeras, 1);
    raiz->addLayout(CrearFilaBotones(this,
        { { BtnNueva, "BtnNueva", QStringLiteral("&Nueva") },
            { BtnEditar, "BtnEditar", QStringLiteral("&Editar") },
            { BtnEliminar, "BtnEliminar", QStringLiteral("&Eliminar") },
            { BtnConsultar, "BtnConsultar", QStringLiteral("Consultar Cheques") } }));
    GrpCheques = CrearControl<QGroupBox>(this, "GrpCheques", QStringLiteral("Cheques"));
    auto *cheques = new QVBoxLayout(GrpCheques);
    GrdNumeros = CrearGrillaLectura(GrpCheques, "GrdNumeros");
    cheques->addWidget(GrdNumeros, 1);
    cheques->addLayout(CrearFilaBotones(GrpCheques,
        { { BtnAnular, "BtnAnular", QStringLiteral("&Anular Cheque") },
            { BtnVerCheque, "BtnVerCheque", QStringLiteral("&Ver Cheque") } }));
    GrpCheques->setVisible(false);
    raiz->addWidget(GrpCheques, 1);
    raiz->addLayout(FilaBotones());
    BtnCancelar->setText(QStringLiteral("&Salir"));

    ConectarClics(this,
        { { BtnNueva, &TFrmChequeraABM::Nueva }, { BtnEditar, &TFrmChequeraABM::Editar },
            { BtnEliminar, &TFrmChequeraABM::Eliminar },
            { BtnConsultar, &TFrmChequeraABM::Consultar },
            { BtnAnular, &TFrmChequeraABM::AnularNumero },
            { BtnVerCheque, &TFrmChequeraABM::VerCheque } });
    connect(GrdNumeros, &QAbstractItemView::doubleClicked, this, &TFrmChequeraABM::VerCheque);
    connect(MyQChequeras, &platform::Dataset::afterScroll, this, &TFrmChequeraABM::Movida);
    resize(720, 460);
}

void TFrmChequeraABM::Abrir()
{
    MyQChequeras->open();
    MostrarColumnasGrilla(MyQChequeras, GrdChequeras,
        { { "NroChequera", "Nro.Chequera" }, { "FechaCreacion", "F.Creación" },
            { "CodigoBanco", "Banco" }, { "NroChqDesde", "1er.Cheque" },
            { "NroChqHasta", "Ult.Cheque" }, { "CantidadChq", "Cant.Cheques" },
            { "EstadoStr", "Estado" } });
    MyQChequeras->fieldByName(QStringLiteral("FechaCreacion"))
        .setDisplayFormat(QStringLiteral("dd/MM/yy"));
    // Called outright so that the buttons are right for an empty list too, where there may be no
    // row change to trigger it.
    Movida();
}

qint32 TFrmChequeraABM::IdChequeraActual() const
{
    // 0 means no checkbook: the query is closed or has no rows. The methods that act on a row test
    // for it.
    return MyQChequeras->isActive() && !MyQChequeras->isEmpty()
        ? qint32(EnteroCampo(*MyQChequeras, "Id_Chequera"))
        : 0;
}

void TFrmChequeraABM::Movida()
{
    // The numbers on display belong to the row just left, so they are hidden until Consultar runs
    // for the new one.
    GrpCheques->setVisible(false);
    const bool hay = IdChequeraActual() != 0;
    BtnEditar->setEnabled(hay);
    BtnEliminar->setEnabled(hay);
    BtnConsultar->setEnabled(hay);
    BtnConsultar->setText(hay ? QStringLiteral("Consultar cheques de ")
                + TextoCampo(*MyQChequeras, "CodigoBanco").trimmed() + QStringLiteral(" - ")
                + TextoCampo(*MyQChequeras, "NroChequera")
                              : QStringLiteral("Consultar Cheques"));
}

// The prompts all come before GrabarChequera, so cancelling part way saves nothing; a refused save
// also returns false, with the list not refreshed.
bool TFrmChequeraABM::Pedir(qint64 idBanco, qint32 nro, qint64 desde, qint64 hasta, bool nueva)
{
    TREmpresa banco;
    // When editing, the present bank is loaded to be offered as the starting choice; a new
    // checkbook starts from an empty record.
    if (idBanco != 0)
        CargarEmpresa(EmpOrdXId, idBanco, banco);
    if (IngresarCodigoEmpresa(
            QStringLiteral("Chequera de Banco"), banco, false, ClasesEmpresa(QStringLiteral("B")))
            != QMessageBox::Ok
        || banco.IdEmpresa == 0)
        return false;
    qint32 d = qint32(desde), h = qint32(hasta);
    if (PedirEntero(QStringLiteral("Seleccione Nro. Chequera"), nro) != QMessageBox::Ok
        || PedirEntero(QStringLiteral("Indique primer Cheque"), d) != QMessageBox::Ok)
        return false;
    // The last number of a new checkbook is proposed from the first one just typed, so this has to
    // follow that prompt: a first cheque of 101 proposes 151. When editing, the stored last number
    // is proposed instead.
    if (nueva)
        h = d + 50;
    if (PedirEntero(QStringLiteral("Indique último Cheque"), h) != QMessageBox::Ok)
        return false;
    TRChequera ch;
    ch.IdChequera = nueva ? 0 : IdChequeraActual();
    ch.NroChequera = nro;
    ch.IdBancoPropio = banco.IdEmpresa;
    ch.CodigoBanco = banco.Codigo.trimmed();
    ch.Divisa = banco.Divisa;
    ch.NroChqDesde = d;
    ch.NroChqHasta = h;
    if (!GrabarChequera(ch))
        return false;
    MyQChequeras->refresh();
    // The locate uses the id left in ch by the save, so for a new checkbook GrabarChequera has to
    // have filled it in. Movida follows because the data in the button's caption may have changed
    // even if the cursor stays on the same row.
    MyQChequeras->locate(QStringLiteral("Id_Chequera"), ch.IdChequera);
    Movida();
    return true;
}

void TFrmChequeraABM::Nueva()
{
    Pedir(0, ProximoNroChequera(), 1, 0, true);
}

void TFrmChequeraABM::Editar()
{
    if (IdChequeraActual() == 0)
        return;
    Pedir(EnteroCampo(*MyQChequeras, "Id_BancoPropio"),
        qint32(EnteroCampo(*MyQChequeras, "NroChequera")),
        EnteroCampo(*MyQChequeras, "NroChqDesde"), EnteroCampo(*MyQChequeras, "NroChqHasta"),
        false);
}

void TFrmChequeraABM::Eliminar()
{
    const qint32 id = IdChequeraActual();
    if (id == 0)
        return;
    // A checkbook with cheques already issued from it is kept; the count is checked before the
    // user is asked to confirm.
    if (GetCantidadChequesChequera(id) > 0) {
        MsjInformacion(QStringLiteral(
            "Imposible Eliminar la Chequera, ya han sido Generados y Entregados Cheques"));
        return;
    }
    if (!MsjConfirmacion(QStringLiteral("Seguro de Eliminar la Chequera Nro : ")
            + TextoCampo(*MyQChequeras, "NroChequera") + u'?'))
        return;
    if (EliminarChequera(id)) {
        MyQChequeras->refresh();
        Movida();
    }
}

void TFrmChequeraABM::Consultar()
{
    if (IdChequeraActual() == 0)
        return;
    // TMPChqChequera is rebuilt first and the query closed and reopened, so that the grid shows
    // the new content instead of the rows read for the previous checkbook.
    ArmarTMPChqChequera(IdChequeraActual());
    MyQNumeros->close();
    MyQNumeros->open();
    MostrarColumnasGrilla(MyQNumeros, GrdNumeros,
        { { "NroCheque", "Nro.Cheque" }, { "NroInterno", "Nro.Int" }, { "FechaEgreso", "F.Egreso" },
            { "FechaDeposito", "F.Deposito" }, { "EntregadoA", "Entregado A" },
            { "Importe", "Importe" }, { "EstadoStr", "Estado" } });
    MyQNumeros->fieldByName(QStringLiteral("Importe")).setDisplayFormat(GetMascaraImporte());
    GrpCheques->setVisible(true);
}

void TFrmChequeraABM::AnularNumero()
{
    if (!MyQNumeros->isActive() || MyQNumeros->isEmpty())
        return;
    // The number is taken before Consultar rebuilds the table and is then used to return to the
    // same row, now with its new state.
    const QString nro = TextoCampo(*MyQNumeros, "NroCheque").trimmed();
    if (AnularNroChequera(IdChequeraActual(), nro)) {
        Consultar();
        MyQNumeros->locate(QStringLiteral("NroCheque"), nro);
    }
}

void TFrmChequeraABM::VerCheque()
{
    if (!MyQNumeros->isActive() || MyQNumeros->isEmpty())
        return;
    // An Id_Cheque of 0 belongs to a number with no cheque behind it, so there is nothing to open.
    if (const qint64 id = EnteroCampo(*MyQNumeros, "Id_Cheque"))
        MostrarChequeLocalizado(id);
}

TModalResult MostrarChequeraABM(qint32 &idChequera)
{
    TDialogoTemporal<TFrmChequeraABM> dlg(PropietarioDialogo());
    dlg->Abrir();
    const TModalResult r = dlg.Ejecutar();
    // Set for any modal result, not only OK, and left alone if the dialog no longer exists. An
    // empty list gives 0.
    if (dlg.get())
        idChequera = dlg->IdChequeraActual();
    return r;
}
