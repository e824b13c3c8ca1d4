#include "companies/frmagentepercretsabm.h"

#include "companies/combosempresas.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString textoImporte(const TImporte &v)
{
    return v.toString(2).replace(u'.', u',');
}

TImporte importeTexto(const QString &texto, bool *ok)
{
    const auto v = TImporte::ParseUsuario(texto.trimmed().isEmpty() ? QStringLiteral("0") : texto);
    *ok = v.has_value();
    return v.value_or(TImporte());
}

} // namespace

TFrmAgentePercsRetsABM::TFrmAgentePercsRetsABM(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("ABM Percepciones / Retenciones"), false)
{
    setObjectName(QStringLiteral("FrmAgentePercsRetsABM"));
    MyQAgentes = CrearConsultaLectura(this, "MyQAgentes");
    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);

    Paginas = new QTabWidget(this);
    auto *generales = new QWidget(Paginas);
    CboTipoAgente = CrearCombo(generales, "CboTipoAgente");
    CboTipoAgente->addItem(QString(), QString());
    CboTipoAgente->addItem(QStringLiteral("Percepción"), QStringLiteral("Percepción"));
    CboTipoAgente->addItem(QStringLiteral("Retención"), QStringLiteral("Retención"));
    CboTributo = CrearCombo(generales, "CboTributo");
    CboOrganismo = CrearCombo(generales, "CboOrganismo");
    CboProvincia = CrearCombo(generales, "CboProvincia");
    LblProvincia = new QLabel(QStringLiteral("Provincia :"), generales);
    DisponerFilas(generales,
        { { "Tipo Agente :", CboTipoAgente }, { "Tributo :", CboTributo },
            { "Organismo :", CboOrganismo }, { LblProvincia, CboProvincia } });
    auto *condiciones = new QWidget(Paginas);
    CboCondIVA = CrearCombo(condiciones, "CboCondIVA");
    ChkUsaPadron
        = CrearControl<QCheckBox>(condiciones, "ChkUsaPadron", QStringLiteral("Utiliza Padrón"));
    EdPorcDefault = CrearEdit(condiciones, "EdPorcDefault", 7);
    EdImporteMinimo = CrearEdit(condiciones, "EdImporteMinimo", 16);
    EdNota = CrearEdit(condiciones, "EdNota", 255);
    DisponerFilas(condiciones,
        { { "Condición del contribuyente :", CboCondIVA }, TFilaForm::Ancho(ChkUsaPadron),
            { "Alicuota por defecto :", EdPorcDefault }, { "Importe Mínimo :", EdImporteMinimo },
            { "Nota :", EdNota } });
    Paginas->addTab(generales, QStringLiteral("Generales"));
    Paginas->addTab(condiciones, QStringLiteral("Condiciones"));

    PnlEditBtns = CrearPanelBotones(this, "PnlEditBtns",
        { { BtnNuevo, "BtnNuevo", QStringLiteral("&Nuevo") },
            { BtnEdita, "BtnEdita", QStringLiteral("&Edita") },
            { BtnElimina, "BtnElimina", QStringLiteral("&Elimina") },
            { BtnGrabar, "BtnGrabar", QStringLiteral("Grabar") },
            { BtnCancelarEdicion, "BtnCancelarEdicion", QStringLiteral("Cancelar") } });

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Grilla, 1);
    raiz->addWidget(Paginas);
    raiz->addWidget(PnlEditBtns);
    raiz->addLayout(FilaBotones());

    connect(BtnNuevo, &QPushButton::clicked, this, &TFrmAgentePercsRetsABM::Nuevo);
    connect(BtnEdita, &QPushButton::clicked, this, &TFrmAgentePercsRetsABM::Edita);
    connect(BtnElimina, &QPushButton::clicked, this, &TFrmAgentePercsRetsABM::Elimina);
    connect(BtnGrabar, &QPushButton::clicked, this, [this] { Grabar(); });
    connect(
        BtnCancelarEdicion, &QPushButton::clicked, this, &TFrmAgentePercsRetsABM::CancelarEdicion);
    connect(CboTributo, &QComboBox::currentIndexChanged, this,
        &TFrmAgentePercsRetsABM::ActualizarProvincia);
    connect(MyQAgentes, &platform::Dataset::afterScroll, this, [this] {
        if (!Editando)
            MostrarFila();
    });
    resize(560, 520);
}

void TFrmAgentePercsRetsABM::Abrir(int modo, qint32 id)
{
    ABMMode = modo;
    LlenarCombo(CboTributo,
        { QStringLiteral(
            "SELECT Id_TipoTributo, Descripcion FROM kztables.TiposTributos WHERE Activo "
            "ORDER BY Id_TipoTributo") },
        true);
    LlenarCombo(CboOrganismo,
        { QStringLiteral("SELECT Id_Organismo, Nombre FROM kztables.Organismos WHERE Activo ORDER "
                         "BY Id_Organismo") },
        true);
    LlenarComboProvincias(CboProvincia);
    LlenarCombo(CboCondIVA,
        { QStringLiteral(
            "SELECT Tipo, Nombre FROM kztables.CondicionesIVAVur WHERE Activo ORDER BY Tipo") },
        true);
    MyQAgentes->setSql(
        { QStringLiteral("SELECT Id_AgentePercRet, TipoAgente, Concepto, PorcDefault"),
            QStringLiteral("FROM Entidades_AgentePercRet"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
            QStringLiteral("ORDER BY TipoAgente, Concepto") });
    MyQAgentes->open();
    MostrarEnGrilla(Grilla, MyQAgentes,
        { CampoOculto("Id_AgentePercRet"), CampoTitulo("TipoAgente", QStringLiteral("Tipo Agente")),
            CampoTitulo("PorcDefault", QStringLiteral("% Alicuota")) });
    if (id != 0)
        MyQAgentes->locate(QStringLiteral("Id_AgentePercRet"), id);
    PnlEditBtns->setVisible(modo == 3);
    Paginas->setVisible(modo == 3);
    HabilitarEdicion(false);
    MostrarFila();
}

qint32 TFrmAgentePercsRetsABM::IdActual() const
{
    if (!MyQAgentes->isActive() || MyQAgentes->isEmpty())
        return 0;
    return qint32(MyQAgentes->fieldByName(QStringLiteral("Id_AgentePercRet")).asInteger());
}

void TFrmAgentePercsRetsABM::HabilitarEdicion(bool habilitar)
{
    Editando = habilitar;
    for (QWidget *w : { static_cast<QWidget *>(CboTipoAgente), static_cast<QWidget *>(CboTributo),
             static_cast<QWidget *>(CboOrganismo), static_cast<QWidget *>(CboProvincia),
             static_cast<QWidget *>(CboCondIVA), static_cast<QWidget *>(ChkUsaPadron),
             static_cast<QWidget *>(EdPorcDefault), static_cast<QWidget *>(EdImporteMinimo),
             static_cast<QWidget *>(EdNota), static_cast<QWidget *>(BtnGrabar),
             static_cast<QWidget *>(BtnCancelarEdicion) })
        w->setEnabled(habilitar);
    Grilla->setEnabled(!habilitar);
}

void TFrmAgentePercsRetsABM::MostrarFila()
{
    CargarAgentePercRet(IdActual(), m_fila);
    ElegirEnCombo(CboTipoAgente, m_fila.TipoAgente);
    ElegirEnCombo(CboTributo, m_fila.Id_TipoTributo);
    ElegirEnCombo(CboOrganismo, m_fila.Id_Organismo);
    ElegirEnCombo(CboProvincia, m_fila.Id_Provincia);
    ElegirEnCombo(CboCondIVA, m_fila.CodCondIVA);
    ChkUsaPadron->setChecked(m_fila.UsaPadron);
    EdPorcDefault->setText(textoImporte(m_fila.PorcDefault));
    EdImporteMinimo->setText(textoImporte(m_fila.ImporteMinimo));
    EdNota->setText(m_fila.Nota);
    ActualizarProvincia();
}

void TFrmAgentePercsRetsABM::ActualizarProvincia()
{
    const bool ingresosBrutos = CboTributo->currentData().toInt() == 2;
    LblProvincia->setVisible(ingresosBrutos);
    CboProvincia->setVisible(ingresosBrutos);
}

void TFrmAgentePercsRetsABM::Nuevo()
{
    if (Editando)
        return;
    m_fila = TRAgentePercRet();
    HabilitarEdicion(true);
    ElegirEnCombo(CboTipoAgente, QString());
    ElegirEnCombo(CboTributo, QVariant());
    ElegirEnCombo(CboOrganismo, QVariant());
    ElegirEnCombo(CboCondIVA, QVariant());
    ChkUsaPadron->setChecked(false);
    EdPorcDefault->setText(QStringLiteral("0,00"));
    EdImporteMinimo->setText(QStringLiteral("0,00"));
    EdNota->clear();
    ActualizarProvincia();
    Paginas->setCurrentIndex(0);
    CboTipoAgente->setFocus();
}

void TFrmAgentePercsRetsABM::Edita()
{
    if (Editando || IdActual() == 0)
        return;
    HabilitarEdicion(true);
    CboTipoAgente->setFocus();
}

bool TFrmAgentePercsRetsABM::Grabar()
{
    if (!Editando)
        return true;
    TRAgentePercRet r = m_fila;
    r.TipoAgente = CboTipoAgente->currentData().toString();
    r.Id_TipoTributo = CboTributo->currentData().toInt();
    r.Id_Organismo = CboOrganismo->currentData().toInt();
    r.Id_Provincia = CboProvincia->currentData().toInt();
    r.CodCondIVA = CboCondIVA->currentData().toInt();
    r.UsaPadron = ChkUsaPadron->isChecked();
    bool okPorc = false;
    bool okMinimo = false;
    r.PorcDefault = importeTexto(EdPorcDefault->text(), &okPorc);
    r.ImporteMinimo = importeTexto(EdImporteMinimo->text(), &okMinimo);
    r.Nota = EdNota->text();
    if (!okPorc || !okMinimo) {
        MsjInformacion(QStringLiteral("Ingrese importes válidos."));
        return false;
    }
    if (!GuardarAgentePercRet(r)) {
        if (r.TipoAgente.isEmpty())
            CboTipoAgente->setFocus();
        else if (r.Id_TipoTributo == 0)
            CboTributo->setFocus();
        return false;
    }
    HabilitarEdicion(false);
    MyQAgentes->refresh();
    MyQAgentes->locate(QStringLiteral("Id_AgentePercRet"), r.Id_AgentePercRet);
    MostrarFila();
    return true;
}

void TFrmAgentePercsRetsABM::CancelarEdicion()
{
    HabilitarEdicion(false);
    MostrarFila();
}

void TFrmAgentePercsRetsABM::Elimina()
{
    if (Editando || IdActual() == 0)
        return;
    if (!MsjConfirmacion(QStringLiteral("Seguro de eliminar Tributo : ")
            + MyQAgentes->fieldByName(QStringLiteral("Concepto")).asString()
            + QStringLiteral(" ?")))
        return;
    if (EliminarAgentePercRet(IdActual()))
        MyQAgentes->refresh();
    MostrarFila();
}

bool TFrmAgentePercsRetsABM::Validar()
{
    return Grabar();
}

bool TFrmAgentePercsRetsABM::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F2) {
        // The key leaves without what was being typed; the button stores it.
        if (Editando)
            CancelarEdicion();
        accept();
        return true;
    }
    if (ev->key() == Qt::Key_Escape && Editando) {
        CancelarEdicion();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

TModalResult MostrarAgentePercRet(const QString &caption, qint32 &id)
{
    TDialogoTemporal<TFrmAgentePercsRetsABM> f(PropietarioDialogo());
    if (!caption.isEmpty())
        f->setWindowTitle(caption);
    f->Abrir(id == 0 ? 3 : 2, id);
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        id = f->IdActual();
    return r;
}
