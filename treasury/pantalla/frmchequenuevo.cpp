/*
 * Collects the data of one own cheque in a dialog and copies them into a TRCheque when the user
 * accepts. IngresarChequeNuevo builds the dialog, calls Abrir to load the banks, runs it and calls
 * Completar only on OK. Choosing a bank reloads its checkbooks and currency through BancoElegido;
 * a checkbook can then supply free numbers through ConsultarNro. ActualizarEstado runs after a
 * change of bank, number or amount and enables BtnAceptar only when there is nothing left to
 * report, and Validar adds the duplicate check against the stored cheques.
 */
#include "treasury/pantalla/frmchequenuevo.h"

#include "companies/combosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/chequeras.h"
#include "treasury/cheques.h"
#include "treasury/divisas.h"
#include "vouchers/divisassucursal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFrmChequeNuevo::TFrmChequeNuevo(
    QWidget *owner, const QString &idsChequeras, const QString &nrosCheques)
    : TFrmDlgBase(owner, QStringLiteral("Datos Cheque"), true)
    , m_idsChequeras(idsChequeras)
    , m_nrosCheques(nrosCheques)
{
    auto *raiz = AbrirDialogo(this, "FrmChequeNuevo");
    // Enter is used to move between fields, as IngresarChequeNuevo sets up, so it must not accept
    // the dialog.
    setEnterAcepta(false);
    CmbBanco = CrearCombo(this, "CmbBanco");
    ChkUsaChequera
        = CrearControl<QCheckBox>(this, "ChkUsaChequera", QStringLiteral("Usa Chequera"));
    // The checkbook controls share one parent widget so that ActualizarEstado can hide them in a
    // single call.
    PnlChequera = CrearControl<QWidget>(this, "PnlChequera");
    CmbChequera = CrearCombo(PnlChequera, "CmbChequera");
    BtnConsultarNro = CrearBoton(PnlChequera, "BtnConsultarNro", QStringLiteral("Consultar Nro."));
    CmbNroDisponible = CrearCombo(PnlChequera, "CmbNroDisponible");
    DisponerFilas(PnlChequera,
        { { "Chequeras :", { CmbChequera, BtnConsultarNro } },
            { "Cheques disponibles :", CmbNroDisponible } });
    EdNumero = CrearEdit(this, "EdNumero", 10);
    EdNumero->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), this));
    DtFechaCobro = CrearSelectorFecha(this, QStringLiteral("DtFechaCobro"));
    LblImporte = new QLabel(QStringLiteral("Importe :"), this);
    EdImporte = CrearEdit(this, "EdImporte", 20);
    EdImporte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblEstado = CrearControl<QLabel>(this, "LblEstado");
    auto *datos = new QWidget(this);
    DisponerFilas(datos,
        { { "Bancos disponibles :", CmbBanco }, TFilaForm::Ancho(ChkUsaChequera),
            TFilaForm::Ancho(PnlChequera), { "Número :", EdNumero },
            { "Fecha Cobro :", DtFechaCobro }, { LblImporte, EdImporte } });
    raiz->addWidget(datos);
    raiz->addLayout(FilaBotones());
    raiz->addWidget(LblEstado);

    connect(CmbBanco, &QComboBox::currentIndexChanged, this, [this] { BancoElegido(); });
    connect(ChkUsaChequera, &QCheckBox::toggled, this, [this] { ActualizarEstado(); });
    // The numbers listed belong to the checkbook that was current, so a change empties the list
    // until ConsultarNro is run again. EdNumero keeps its text.
    connect(CmbChequera, &QComboBox::currentIndexChanged, this, [this] {
        CmbNroDisponible->clear();
        CmbNroDisponible->setEnabled(false);
    });
    connect(BtnConsultarNro, &QPushButton::clicked, this, [this] { ConsultarNro(); });
    connect(CmbNroDisponible, &QComboBox::currentIndexChanged, this, [this] {
        // Clearing the combo leaves index -1; without this test it would wipe the number already
        // in EdNumero.
        if (CmbNroDisponible->currentIndex() >= 0)
            EdNumero->setText(CmbNroDisponible->currentText());
    });
    connect(EdNumero, &QLineEdit::textChanged, this, [this] { ActualizarEstado(); });
    connect(EdImporte, &QLineEdit::textChanged, this, [this] { ActualizarEstado(); });
    resize(420, 300);
}

void TFrmChequeNuevo::Abrir()
{
    DtFechaCobro->setDate(FechaAQDate(GetFechaHoraServidor()));
    LlenarCombo(CmbBanco,
        { QStringLiteral("SELECT Id_Empresa, CONCAT(Codigo, ' - ', Nombre) AS CodNom "
                         "FROM Empresas"),
            QStringLiteral("WHERE (Clase = 'B') AND ") + ArmaFiltroSistema(0x61),
            QStringLiteral("ORDER BY Codigo") });
    // Called outright so that the checkbooks and the state are set even when the list of banks is
    // empty.
    BancoElegido();
}

void TFrmChequeNuevo::BancoElegido()
{
    // Cleared first, so a missing selection or a failed load leaves the dialog without a bank and
    // ActualizarEstado blocks accepting, although m_idBanco and the other bank fields still hold
    // their earlier values.
    m_bancoCargado = false;
    TREmpresa b;
    if (CmbBanco->currentIndex() >= 0
        && CargarEmpresa(EmpOrdXId, CmbBanco->currentData().toLongLong(), b)) {
        m_bancoCargado = true;
        m_idBanco = b.IdEmpresa;
        m_codigoBanco = b.Codigo.trimmed();
        m_nombreBanco = b.Nombre;
        // A bank with no currency set is taken as 'P', so the amount label, the stored currency
        // and its rate have a code to work with.
        m_divisa = b.Divisa.isNull() ? QLatin1Char('P') : b.Divisa;
        LblImporte->setText(
            QStringLiteral("Importe ") + GetNombreAbrDivisa(m_divisa) + QStringLiteral(" :"));
    }
    LlenarCombo(CmbChequera,
        { QStringLiteral("SELECT Id_Chequera, CONCAT(NroChequera, ' (', NroChqDesde, ' - ', "
                         "NroChqHasta, ')') FROM Chequeras"),
            QStringLiteral("WHERE (Id_BancoPropio = :banco) AND ") + ArmaFiltroSistema(0x61),
            QStringLiteral("ORDER BY NroChequera") },
        false, [&](platform::Query &q) {
            // With no bank loaded, -1 is passed in place of the earlier m_idBanco so that the
            // checkbooks of the previous bank are not listed.
            q.paramByName(QStringLiteral("banco")).setAsInteger(m_bancoCargado ? m_idBanco : -1);
        });
    // A bank without checkbooks unticks and disables the option, which hides the panel and leaves
    // the number to be typed by hand; with at least one, the option starts ticked.
    const bool hay = CmbChequera->count() > 0;
    ChkUsaChequera->setEnabled(hay);
    ChkUsaChequera->setChecked(hay);
    CmbNroDisponible->clear();
    CmbNroDisponible->setEnabled(false);
    ActualizarEstado();
}

qint32 TFrmChequeNuevo::IdChequeraActual() const
{
    // 0 stands for no checkbook; ConsultarNro, Validar and Completar rely on it.
    return CmbChequera->currentIndex() < 0 ? 0 : qint32(CmbChequera->currentData().toLongLong());
}

void TFrmChequeNuevo::ConsultarNro()
{
    CmbNroDisponible->clear();
    const qint32 id = IdChequeraActual();
    if (id == 0)
        return;
    CmbNroDisponible->addItems(NumerosLibresChequera(id, m_idsChequeras, m_nrosCheques));
    CmbNroDisponible->setEnabled(CmbNroDisponible->count() > 0);
    if (CmbNroDisponible->count() > 0) {
        CmbNroDisponible->setCurrentIndex(0);
        // Written outright because setCurrentIndex(0) emits no change when the combo already
        // stands on its first item.
        EdNumero->setText(CmbNroDisponible->currentText());
        CmbNroDisponible->setFocus();
    }
}

void TFrmChequeNuevo::ActualizarEstado()
{
    const bool chequera = ChkUsaChequera->isEnabled() && ChkUsaChequera->isChecked();
    PnlChequera->setVisible(chequera);
    const auto importe = TImporte::ParseUsuario(EdImporte->text());
    QString estado;
    // Only the first failing condition is shown, in the order bank, number, amount. Text that does
    // not parse as an amount is treated like one of zero or less, and both block accepting.
    if (!m_bancoCargado)
        estado = QStringLiteral("El banco no existe");
    else if (NroChequeSinCeros(EdNumero->text()).isEmpty())
        estado = QStringLiteral("Debe asignar un Número al Cheque.");
    else if (!importe || *importe <= TImporte())
        estado = QStringLiteral("El Importe debe ser superior a Cero(0).");
    LblEstado->setText(estado);
    BtnAceptar->setEnabled(estado.isEmpty());
    DtFechaCobro->setEnabled(m_bancoCargado);
    EdImporte->setEnabled(m_bancoCargado);
}

bool TFrmChequeNuevo::Validar()
{
    // The state is worked out again from the controls, so the result does not depend on which
    // signals came before; the stored cheques are searched only once the local checks pass.
    ActualizarEstado();
    if (!BtnAceptar->isEnabled())
        return false;
    const QString nro = NroChequeSinCeros(EdNumero->text());
    if (ExisteNroChequePropio(m_idBanco, IdChequeraActual(), nro)) {
        MsjError(QStringLiteral("El Cheque ") + nro + QStringLiteral(" ya existe en ")
            + (IdChequeraActual() != 0 ? QStringLiteral("la chequera.")
                                       : QStringLiteral("el banco ") + m_codigoBanco + u'.'));
        return false;
    }
    return true;
}

void TFrmChequeNuevo::Completar(TRCheque &ch) const
{
    ch.IdEntidad = GetIdEntidad();
    ch.IdSucursal = quint8(GetIdSucursal());
    ch.IdPtoVta = qint32(GetDefaultIdPtoVta());
    // Depends on the IdPtoVta assigned just above.
    ch.NroPtoVta = GetNroPtoVta(ch.IdPtoVta);
    ch.IdRecibidoDe = ch.IdBancoPropio = m_idBanco;
    ch.CodigoBanco = ch.CodigoRecibidoDe = m_codigoBanco.left(10);
    ch.Banco = ch.RecibidoDe = m_nombreBanco.left(40);
    ch.FirmanteCUIT1 = GetCUITEntidad(GetIdEntidad()).left(20);
    ch.FirmanteNombre1 = NombreFirmanteChequePropio().left(40);
    ch.IdChequera = IdChequeraActual();
    ch.NroCheque = NroChequeSinCeros(EdNumero->text());
    ch.FechaRecibido = ch.FechaDeposito = QDateAFecha(DtFechaCobro->date());
    ch.Divisa = m_divisa;
    ch.Cotizacion = GetValorDivisa(m_divisa);
    ch.Clase = 1;
    ch.EsPropio = true;
    // The zero fallback applies to text that does not parse, which ActualizarEstado already keeps
    // from being accepted.
    ch.Importe = TImporte::ParseUsuario(EdImporte->text()).value_or(TImporte());
}

TModalResult IngresarChequeNuevo(
    TRCheque &cheque, const QString &idsChequeras, const QString &nrosCheques)
{
    // Enter moves between the fields while the dialog is open; the previous handling comes back.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmChequeNuevo> dlg(PropietarioDialogo(), idsChequeras, nrosCheques);
    dlg->Abrir();
    const TModalResult r = dlg.Ejecutar();
    // The controls are read while the dialog still exists; on any other result the caller's cheque
    // is left as it was.
    if (r == QMessageBox::Ok && dlg.get())
        dlg->Completar(cheque);
    return r;
}
