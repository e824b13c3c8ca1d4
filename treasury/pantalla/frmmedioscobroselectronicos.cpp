/*
 * Maintains the electronic means of collection, each with its FTP account, and the batches of
 * vouchers collected through them. MostrarMediosCobrosElectronicos first makes sure that a means
 * exists and then opens the batches form, where a batch is generated, annulled or sent. To
 * generate one, the candidate vouchers of a period and category are offered to the user, and those
 * kept are stored under the chosen means. In the maintenance form the FTP account has no controls
 * of its own: it travels in the member Ftp, which MostrarFila fills, PedirDatosFtp changes and
 * LeerControles writes to the row.
 */
#include "treasury/pantalla/frmmedioscobroselectronicos.h"

#include "companies/combosempresas.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/consultaeditable.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/registrocolumnas.h"
#include "foundation/tablaedits.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "treasury/cobroelectronico/enviolote.h"
#include "treasury/cobroelectronico/lotescobro.h"
#include "treasury/cobroelectronico/medioscobroelectronico.h"
#include "treasury/pantalla/grillastesoreria.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// ---- FTP account ------------------------------------------------------------------------------

TFrmDatosFtp::TFrmDatosFtp(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Configurar FTP"), true)
{
    auto *raiz = AbrirDialogo(this, "FrmDatosFtp");
    EdtServidor = CrearEdit(this, "EdtServidor", 80);
    SpnPuerto = CrearControl<QSpinBox>(this, "SpnPuerto");
    // The range leaves out port 0 and ends at the highest TCP port, so the value fits the quint16
    // of the account.
    SpnPuerto->setRange(1, 65535);
    EdtUsuario = CrearEdit(this, "EdtUsuario", 40);
    EdtClave = CrearEdit(this, "EdtClave", 40);
    EdtClave->setEchoMode(QLineEdit::Password);
    auto *datos = new QWidget(this);
    DisponerFilas(datos,
        { { "Servidor", EdtServidor }, { "Puerto", SpnPuerto }, { "Usuario", EdtUsuario },
            { "Contraseña", EdtClave },
            TFilaForm::Nota(QStringLiteral("Un servidor \"ftps://nombre\" se conecta cifrado.")) });
    raiz->addWidget(datos);
    raiz->addLayout(FilaBotones());
}

// `ftp` is both the starting value and the result, and it changes only on Ok. Any other ending
// leaves it as it was and returns Cancel.
TModalResult PedirDatosFtp(TRFtp &ftp)
{
    TDialogoTemporal<TFrmDatosFtp> f(PropietarioDialogo());
    f->EdtServidor->setText(ftp.Server);
    // A port of 0 means that none was set, and the standard FTP control port is proposed.
    f->SpnPuerto->setValue(ftp.Port > 0 ? ftp.Port : 21);
    f->EdtUsuario->setText(ftp.User);
    f->EdtClave->setText(ftp.Psw);
    // The form is tested as well as the button, since the edits are read below and it may be gone
    // by then.
    if (f.Ejecutar() != QMessageBox::Ok || !f.get())
        return QMessageBox::Cancel;
    ftp.Server = f->EdtServidor->text().trimmed();
    ftp.Port = quint16(f->SpnPuerto->value());
    ftp.User = f->EdtUsuario->text().trimmed();
    // The password is not trimmed, unlike the server and the user, because a space may be part of
    // it.
    ftp.Psw = f->EdtClave->text();
    return QMessageBox::Ok;
}

// ---- Means ------------------------------------------------------------------------------------

TFrmMediosCobrosElectronicosABM::TFrmMediosCobrosElectronicosABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("ABM de Medios de Cobro Electrónicos"),
        { QStringLiteral("Id_McElectronico"),
            { { QStringLiteral("Descripcion"),
                QStringLiteral("Descripción Medio de Cobro Electrónico") } } })
{
    setObjectName(QStringLiteral("FrmMediosCobrosElectronicosABM"));
    // The whole row is selected because MostrarFila loads it into a TRMedioCobroElect through its
    // list of columns.
    MyQMedios = CrearConsultaEditable(this, "MyQMedios", QStringLiteral("MediosCobrosElectronicos"),
        { QStringLiteral("SELECT *"), QStringLiteral("FROM MediosCobrosElectronicos") });
    AplicarFiltroSistema(0x21, {}, MyQMedios);
    Lista = MyQMedios;
    CmbEntidad = CrearCombo(Panel, "CmbEntidad");
    LlenarCombo(CmbEntidad,
        { QStringLiteral("SELECT Id_McElectEntidad, EntidadMPE FROM "
                         "MediosCobrosElectronicosEntidades WHERE (Estado = 20)") });
    CmbMetodo = CrearCombo(Panel, "CmbMetodo");
    // The number beside each text is what the column Metodo stores, so it must not change for rows
    // already saved. A new row starts with 2, the coupon.
    CmbMetodo->addItem(QStringLiteral("Débito Automático"), 1);
    CmbMetodo->addItem(QStringLiteral("Cupón"), 2);
    CmbBanco = CrearCombo(Panel, "CmbBanco");
    // The text joins code and name, as in "011 - Nombre", while the data of each entry is the
    // company's id. A means may have no bank: LeerControles then stores NULL.
    LlenarCombo(CmbBanco,
        { QStringLiteral("SELECT Id_Empresa, CONCAT(Codigo, ' - ', Nombre) FROM Empresas"),
            QStringLiteral("WHERE (Clase = 'B') AND ") + ArmaFiltroSistema(0x21),
            QStringLiteral("ORDER BY Nombre") },
        true);
    CrearEdits(Panel,
        { { EdtDescripcion, "EdtDescripcion", 80 }, { EdtIdAsignado, "EdtIdAsignado", 20 },
            { EdtFrmCupon, "EdtFrmCupon", 20 }, { EdtPath, "EdtPath", 120 },
            { EdtPathEnvio, "EdtPathEnvio", 80 } });
    EdtPathEnvio->setPlaceholderText(QStringLiteral("Ej. : /enviar/"));
    EdtPathRespuesta = CrearEdit(Panel, "EdtPathRespuesta", 80);
    SpnProxNroLote = CrearControl<QSpinBox>(Panel, "SpnProxNroLote");
    // Batch numbers start at 1; MostrarFila raises a lower stored number to fit this range.
    SpnProxNroLote->setRange(1, 999999999);
    MemObservacion = CrearControl<QPlainTextEdit>(Panel, "MemObservacion");
    BtnConfigurarFtp = CrearBoton(Panel, "BtnConfigurarFtp", QStringLiteral("Configurar FTP"));
    DisponerFilas(Panel,
        { { "Entidad", CmbEntidad }, { "Descripción", EdtDescripcion },
            { "Nro.Asignado", EdtIdAsignado }, { "Metodo", CmbMetodo },
            { "Banco Asignado", CmbBanco }, { "Nombre de Formulario", EdtFrmCupon },
            TFilaForm::Nota(QStringLiteral("El formulario se busca en la ubicación general de "
                                           "formularios de la sucursal.")),
            { "Path PDF's", EdtPath }, { "Directorio de Envio FTP", EdtPathEnvio },
            { "Directorio de Respuesta FTP", EdtPathRespuesta },
            { "Prox.Nro. Lote", SpnProxNroLote }, { "Observación", MemObservacion },
            TFilaForm::Ancho(BtnConfigurarFtp) });
    // Choosing an entity replaces the description with its name. The signal comes only from the
    // user's choice, so showing a row does not overwrite the description saved in it.
    connect(CmbEntidad, &QComboBox::activated, this,
        [this] { EdtDescripcion->setText(CmbEntidad->currentText()); });
    // Ok in that form changes only the member Ftp. The account reaches the row when LeerControles
    // runs.
    connect(BtnConfigurarFtp, &QPushButton::clicked, this, [this] { PedirDatosFtp(Ftp); });
    resize(640, 640);
}

QWidget *TFrmMediosCobrosElectronicosABM::CampoFoco() const
{
    return CmbEntidad;
}

void TFrmMediosCobrosElectronicosABM::MostrarFila()
{
    const bool hay = MyQMedios->isActive() && !MyQMedios->isEmpty();
    // Three cases are told apart: no row, a new row and a stored one. Only the last is read from
    // the query, and only the new one gets the proposed values below.
    const bool nuevo = hay && MyQMedios->state() == platform::DatasetState::Insert;
    // A new row, or none, shows the empty record.
    TRMedioCobroElect m;
    if (hay && !nuevo)
        LeerRegistro(ColumnasMedioCobroElect(), *MyQMedios, m);
    // The entity is chosen before the description is filled, because a new row takes its
    // description from the text that the combo shows at that moment.
    ElegirEnCombo(CmbEntidad, nuevo ? 4 : m.IdMcElectEntidad);
    EdtDescripcion->setText(nuevo ? CmbEntidad->currentText() : m.Descripcion.trimmed());
    EdtIdAsignado->setText(m.IdAsignado.trimmed());
    ElegirEnCombo(CmbMetodo, nuevo ? 2 : m.Metodo);
    ElegirEnCombo(CmbBanco, m.IdBanco);
    EdtFrmCupon->setText(m.FrmCupon.trimmed());
    EdtPath->setText(m.PathPDfsOUT.trimmed());
    EdtPathEnvio->setText(m.Ftp.PathInic.trimmed());
    EdtPathRespuesta->setText(m.FTPPathRespuesta.trimmed());
    SpnProxNroLote->setValue(qMax(1, m.ProxNroLote));
    MemObservacion->setPlainText(m.Observacion.trimmed());
    // The account is rebuilt from nothing for each row so that no data of the previous one
    // remains. The sending directory is not copied, as it has its own edit.
    Ftp = TRFtp();
    Ftp.Server = m.Ftp.Server.trimmed();
    // A stored port is kept even when it is 0; PedirDatosFtp is what proposes 21 for it.
    Ftp.Port = nuevo ? 21 : m.Ftp.Port;
    Ftp.User = m.Ftp.User.trimmed();
    // While the row is on screen the member holds the password in the form the FTP dialog edits,
    // and LeerControles encrypts it again.
    Ftp.Psw = PasswordFtpGuardada(m.Ftp.Psw);
}

void TFrmMediosCobrosElectronicosABM::LeerControles()
{
    const auto poner = [this](const char *campo, const QVariant &v) {
        platform::Field &f = MyQMedios->fieldByName(QLatin1String(campo));
        // An empty text or a missing choice becomes NULL. A number is stored as it is, so a port
        // of 0 stays 0 and does not turn into NULL.
        if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            f.setNull();
        else
            f.setValue(v);
    };
    // The creation time is set once, on a new row, and later edits leave it alone. It comes from
    // the clock of this workstation.
    if (MyQMedios->state() == platform::DatasetState::Insert)
        MyQMedios->fieldByName(QStringLiteral("FechaHoraAlta"))
            .setValue(QDateTime::currentDateTime());
    poner("Id_McElectEntidad", CmbEntidad->currentData());
    poner("Descripcion", PrimeraLetraMayuscula(EdtDescripcion->text().trimmed()));
    poner("IdAsignado", EdtIdAsignado->text().trimmed());
    poner("Metodo", CmbMetodo->currentData());
    // No choice and an id of 0 both convert to 0, and the empty QVariant makes `poner` store NULL,
    // so the column does not point to a bank with id 0.
    poner("Id_Banco", CmbBanco->currentData().toLongLong() ? CmbBanco->currentData() : QVariant());
    // Paths are kept exactly as typed.
    poner("FrmCupon", EdtFrmCupon->text().trimmed());
    poner("PathPdfsOUT", EdtPath->text().trimmed());
    poner("FTPPathEnvio", EdtPathEnvio->text().trimmed());
    poner("FTPPathRespuesta", EdtPathRespuesta->text().trimmed());
    poner("ProxNroLote", SpnProxNroLote->value());
    poner("Observacion", MemObservacion->toPlainText());
    // These values come from the member Ftp and not from controls, so MostrarFila must have filled
    // it for this same row.
    poner("FTPServer", Ftp.Server);
    poner("FTPPort", Ftp.Port);
    poner("FTPUser", Ftp.User);
    // Never stored in clear: a clear value an earlier version left is encrypted now.
    poner("FTPPsw", EncriptarTexto(Ftp.Psw));
}

QString TFrmMediosCobrosElectronicosABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar Cobro Electrónico : ")
        + TextoCampo(*MyQMedios, "Descripcion").trimmed();
}

TModalResult MostrarMediosCobrosElectronicosABM(bool modoABM, qint32 &id)
{
    // The guard works for as long as this function runs, which covers the whole modal run of the
    // form.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmMediosCobrosElectronicosABM> f(PropietarioDialogo());
    f->Abrir(modoABM);
    // Picking from an empty list makes no sense, so the user is told and the form is not shown. In
    // maintenance an empty list is accepted, since the first means is added there.
    if (!modoABM && f->MyQMedios->isEmpty()) {
        MsjInformacion(
            QStringLiteral("No se encuentran Medios de Cobros Electronicos disponibles."));
        return QMessageBox::Cancel;
    }
    const TModalResult r = f.Ejecutar();
    // The id of the current row is returned whatever the button was, so a caller that picks must
    // look at the result before using it.
    if (f.get())
        id = qint32(f->IdActual());
    return r;
}

// ---- Batches ----------------------------------------------------------------------------------

TfrmMediosCobrosElectronicos::TfrmMediosCobrosElectronicos(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Medios de Cobro Electrónicos"), false)
{
    auto *raiz = AbrirDialogo(this, "frmMediosCobrosElectronicos");
    MyQLotes = CrearConsultaLectura(this, "MyQLotes");
    Grilla = CrearGrillaLectura(this, "Grilla");
    PnlNuevo = CrearControl<QWidget>(this, "PnlNuevo");
    CmbMes = CrearCombo(PnlNuevo, "CmbMes");
    // NombreMes works on a date, so any year and day would do; only the month matters. The entries
    // go from January on, which puts month m at index m - 1.
    for (int m = 1; m <= 12; ++m)
        CmbMes->addItem(NombreMes(CodificarFecha(2000, m, 1)), m);
    CmbAnio = CrearCombo(PnlNuevo, "CmbAnio");
    const int anio = QDate::currentDate().year();
    // Eleven years are offered, five on each side of the current one: in 2030 they run from 2025
    // to 2035.
    for (int a = anio - 5; a <= anio + 5; ++a)
        CmbAnio->addItem(QString::number(a), a);
    CmbCategoria = CrearCombo(PnlNuevo, "CmbCategoria");
    CmbMedio = CrearCombo(PnlNuevo, "CmbMedio");
    BtnGenerar = CrearBoton(PnlNuevo, "BtnGenerar", QStringLiteral("Generar Lote"));
    DisponerFilas(PnlNuevo,
        { { "Periodo :", { CmbMes, CmbAnio } }, { "Categoria de Empresa :", CmbCategoria },
            { "Metodo :", CmbMedio }, TFilaForm::Ancho(BtnGenerar) });
    // The panel for a new batch stays hidden until its button shows it, and GenerarLote hides it
    // again when it has finished.
    PnlNuevo->setVisible(false);
    AgregarBotones(FilaBotones(), this,
        { { BtnNuevoLote, "BtnNuevoLote", QStringLiteral("Nuevo Lote") },
            { BtnEliminaLote, "BtnEliminaLote", QStringLiteral("&Elimina Lote") },
            { BtnEnviar, "BtnEnviar", QStringLiteral("Enviar") },
            { BtnABM, "BtnABM", QStringLiteral("ABM Medios Electrónicos") } },
        0);
    raiz->addWidget(Grilla);
    raiz->addWidget(PnlNuevo);
    raiz->addLayout(FilaBotones());
    // Each action has its own button and takes effect at once, so there is nothing left to accept
    // on closing.
    BtnAceptar->setVisible(false);
    connect(BtnNuevoLote, &QPushButton::clicked, PnlNuevo, &QWidget::show);
    ConectarClics(this,
        { { BtnGenerar, &TfrmMediosCobrosElectronicos::GenerarLote },
            { BtnEliminaLote, &TfrmMediosCobrosElectronicos::EliminarLote },
            { BtnEnviar, &TfrmMediosCobrosElectronicos::Enviar } });
    // The id is of no use here. The form is opened again because the means may have changed, which
    // fills the combos anew and sets the period back to the current month.
    connect(BtnABM, &QPushButton::clicked, this, [this] {
        qint32 id = 0;
        MostrarMediosCobrosElectronicosABM(true, id);
        Abrir();
    });
    // Shows the vouchers of the batch under the cursor. Their ids are joined with commas, as in
    // "12,15", and a batch without vouchers opens nothing.
    connect(Grilla, &QAbstractItemView::doubleClicked, this, [this] {
        QString ids;
        for (const TComprobanteLote &c : ComprobantesDeLote(LoteActual()))
            ids += (ids.isEmpty() ? QString() : QStringLiteral(","))
                + QString::number(c.IdComprobante);
        if (!ids.isEmpty())
            SeleccionarComprobantesDeLista(QString(), ids);
    });
    resize(820, 560);
}

void TfrmMediosCobrosElectronicos::Abrir()
{
    LlenarCombo(CmbCategoria,
        { QStringLiteral("SELECT Id_Categoria, Categoria FROM Empresas_Categorias"),
            QStringLiteral("WHERE (IFNULL(Estado, 0) = 20) AND ") + ArmaFiltroSistema(0x01),
            QStringLiteral("ORDER BY Categoria") });
    LlenarCombo(CmbMedio,
        { QStringLiteral("SELECT Id_McElectronico, Descripcion FROM MediosCobrosElectronicos"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
            QStringLiteral("ORDER BY Descripcion") });
    // The index counts from 0 and the month from 1: in March the month is 3 and index 2 is chosen.
    CmbMes->setCurrentIndex(QDate::currentDate().month() - 1);
    ElegirEnCombo(CmbAnio, QDate::currentDate().year());
    Refrescar();
}

void TfrmMediosCobrosElectronicos::Refrescar()
{
    MyQLotes->close();
    // The vouchers are counted in a subquery, so a batch that has none still appears, with 0. The
    // filter is given the alias L to name the batches table of this query.
    MyQLotes->setSql({ QStringLiteral("SELECT L.*, DATE(L.FechaHoraAlta) AS Fecha,"),
        QStringLiteral("  (SELECT COUNT(*) FROM MediosCobrosElectLotesComprobantes C"),
        QStringLiteral("   WHERE C.Id_McElectronicoLote = L.Id_McElectronicoLote) AS CantComp,"),
        QStringLiteral("  GetUsuario(L.Id_Usuario) AS Usuario,"),
        QStringLiteral("  GetNombreEstado(L.Estado) AS EstadoSTR"),
        QStringLiteral("FROM MediosCobrosElectronicosLotes L"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x61, QStringLiteral("L")),
        QStringLiteral("ORDER BY L.Id_McElectronicoLote") });
    MyQLotes->open();
    MostrarColumnasGrilla(MyQLotes, Grilla,
        { { "Fecha", "Fecha" }, { "NroLote", "Nro.Lote" }, { "Descripcion", "Descripción" },
            { "CantComp", "Cant.Comps" }, { "Usuario", "Usuario" }, { "EstadoSTR", "Estado" } });
    // Sending and deleting need a current batch, so both buttons follow the list each time it is
    // read again.
    const bool hay = !MyQLotes->isEmpty();
    BtnEnviar->setEnabled(hay);
    BtnEliminaLote->setEnabled(hay);
}

// Returns 0 when there is no current batch, which EliminarLote and Enviar take as a reason to do
// nothing.
qint64 TfrmMediosCobrosElectronicos::LoteActual() const
{
    return MyQLotes->isActive() && !MyQLotes->isEmpty()
        ? EnteroCampo(*MyQLotes, "Id_McElectronicoLote")
        : 0;
}

void TfrmMediosCobrosElectronicos::GenerarLote()
{
    const int mes = CmbMes->currentData().toInt();
    const int anio = CmbAnio->currentData().toInt();
    const qint64 categoria = CmbCategoria->currentData().toLongLong();
    // The vouchers of the period and category are looked for first, so that an empty period ends
    // here before the user is asked anything.
    const QList<qint64> candidatos = CandidatosLote(anio, mes, categoria);
    if (candidatos.isEmpty()) {
        MsjInformacion(QStringLiteral("No se registran Comprobantes en el Período o ya se "
                                      "encuentran incluídos en otro lote."));
        return;
    }
    TRMedioCobroElect m;
    // The means is loaded at this point because its description and next batch number appear in
    // the texts below.
    if (!CargarMedioCobroElect(CmbMedio->currentData().toInt(), m))
        return;
    QStringList t;
    for (qint64 id : candidatos)
        t << QString::number(id);
    // This text goes in with all the candidates and comes back with the ones the user kept, so it
    // is split again afterwards.
    QString ids = t.join(u',');
    // Only the first part is cut to 145 characters. Period and category are added after the cut,
    // so a long description cannot push them out of the title.
    const QString titulo = (QStringLiteral("Comprobantes a incluir en Lote Electrónico ")
                               + m.Descripcion + QStringLiteral(" de Cobro del Período "))
                               .left(145)
        + PeriodoLote(anio, mes) + QStringLiteral(" Categoria : \"") + CmbCategoria->currentText()
        + u'"';
    // Accepting with no voucher selected counts as giving up, so an empty batch is not generated.
    if (SeleccionarComprobantesDeLista(titulo, ids) != QMessageBox::Ok || ids.isEmpty())
        return;
    QList<qint64> elegidos;
    for (const QString &s : ids.split(u',', Qt::SkipEmptyParts))
        elegidos << s.toLongLong();
    // Here too only the text is cut, to 106 characters, and the batch number that follows is shown
    // whole.
    if (!MsjConfirmacion(
            (QStringLiteral("Generar el lote para ") + m.Descripcion + QStringLiteral(" Nro."))
                .left(106)
            + QString::number(m.ProxNroLote)))
        return;
    // The leading :: below is needed to reach the free function; without it the name would mean
    // this same method, whose parameters are different.
    qint64 idLote = 0;
    qint32 nro = 0;
    ::GenerarLote(m.IdMcElectronico, elegidos, anio, mes, idLote, nro);
    // The list is read again so that it includes the new batch, and the panel closes only after a
    // batch was generated. The earlier exits leave it open with its choices.
    Refrescar();
    PnlNuevo->setVisible(false);
}

void TfrmMediosCobrosElectronicos::EliminarLote()
{
    // The id is taken before the question and used after it, so the batch annulled is the one the
    // question named.
    const qint64 id = LoteActual();
    if (id == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el Lote %1 - %2 ?")
                                .arg(EnteroCampo(*MyQLotes, "NroLote"))
                                .arg(TextoCampo(*MyQLotes, "Descripcion").trimmed())))
        return;
    // The batch goes through AnularLote, and the list is read again to show the outcome and to
    // update the buttons.
    AnularLote(id);
    Refrescar();
}

void TfrmMediosCobrosElectronicos::Enviar()
{
    if (const qint64 id = LoteActual())
        EnviarLote(id);
}

void MostrarMediosCobrosElectronicos()
{
    TEnterComoTabGuard enter(true);
    // A means must exist first.
    for (int i = 0; i < 3; ++i) {
        // Counts with the same filter that fills the combo of means, so a positive count means
        // that the batches form will have something to offer.
        auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM MediosCobrosElectronicos"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21) });
        if (q->field(0).asInteger() > 0)
            break;
        qint32 id = 0;
        // Leaving the maintenance form by any way other than Ok gives up the whole request. Ok
        // alone does not prove that a means was added, so the next round counts again.
        if (MostrarMediosCobrosElectronicosABM(true, id) != QMessageBox::Ok)
            return;
    }
    TDialogoTemporal<TfrmMediosCobrosElectronicos> f(PropietarioDialogo());
    f->Abrir();
    f.Ejecutar();
}

void RegistrarCobroElectronico()
{
    // Only ties the menu command to its action: the lambda runs when the command is used, not
    // during this registration.
    FijarComandoMenu(QStringLiteral("ActTAdminMediosDeCobrosElectronicos"),
        [] { MostrarMediosCobrosElectronicos(); });
}
