/*
 * Form over the agent registrations that serves both as a maintenance screen and as a plain
 * picker. MostrarAgentePercRet builds it and calls Abrir, which must fill the combos before any
 * row is shown, since a row is displayed by selecting entries that are already loaded. From then
 * on the grid query supplies only the current id, while MostrarFila reads the whole record into
 * m_fila and spreads it over the controls. GuardarFila goes the other way, starting from m_fila,
 * so that record is the state shared by showing, clearing and saving.
 */
#include "companies/frmagentepercretsabm.h"

#include "companies/combosempresas.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "foundation/tablaedits.h"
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

// Blank text counts as a valid zero. Text that cannot be parsed also returns a zero amount, so the
// result means nothing until the caller has looked at ok.
TImporte importeTexto(const QString &texto, bool *ok)
{
    const auto v = TImporte::ParseUsuario(texto.trimmed().isEmpty() ? QStringLiteral("0") : texto);
    *ok = v.has_value();
    return v.value_or(TImporte());
}

} // namespace

TFrmAgentePercsRetsABM::TFrmAgentePercsRetsABM(QWidget *owner)
    : TFrmListaRegistrosABM(owner, QStringLiteral("ABM Percepciones / Retenciones"),
        QStringLiteral("Id_AgentePercRet"),
        { QStringLiteral("Seguro de eliminar Tributo : "), QStringLiteral("Concepto"),
            QStringLiteral(" ?"), EliminarAgentePercRet })
{
    setObjectName(QStringLiteral("FrmAgentePercsRetsABM"));
    MyQAgentes = CrearConsultaLectura(this, "MyQAgentes");
    Lista = MyQAgentes;

    Paginas = new QTabWidget(this);
    auto *generales = new QWidget(Paginas);
    CboTipoAgente = CrearCombo(generales, "CboTipoAgente");
    // The second argument is the value that MostrarFila matches and GuardarFila stores, so the
    // accented words are data and not only labels. Changing them would stop existing rows from
    // finding their entry. The empty entry is the one LimpiarControles selects.
    CboTipoAgente->addItem(QString(), QString());
    CboTipoAgente->addItem(QStringLiteral("Percepción"), QStringLiteral("Percepción"));
    CboTipoAgente->addItem(QStringLiteral("Retención"), QStringLiteral("Retención"));
    CboTributo = CrearCombo(generales, "CboTributo");
    CboOrganismo = CrearCombo(generales, "CboOrganismo");
    CboProvincia = CrearCombo(generales, "CboProvincia");
    // This label is created by hand, unlike the other captions, because ActualizarProvincia has to
    // hide it together with its combo.
    LblProvincia = new QLabel(QStringLiteral("Provincia :"), generales);
    DisponerFilas(generales,
        { { "Tipo Agente :", CboTipoAgente }, { "Tributo :", CboTributo },
            { "Organismo :", CboOrganismo }, { LblProvincia, CboProvincia } });
    auto *condiciones = new QWidget(Paginas);
    CboCondIVA = CrearCombo(condiciones, "CboCondIVA");
    ChkUsaPadron
        = CrearControl<QCheckBox>(condiciones, "ChkUsaPadron", QStringLiteral("Utiliza Padrón"));
    CrearEdits(condiciones,
        { { EdPorcDefault, "EdPorcDefault", 7 }, { EdImporteMinimo, "EdImporteMinimo", 16 },
            { EdNota, "EdNota", 255 } });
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

    ControlesEdicion = { CboTipoAgente, CboTributo, CboOrganismo, CboProvincia, CboCondIVA,
        ChkUsaPadron, EdPorcDefault, EdImporteMinimo, EdNota, BtnGrabar, BtnCancelarEdicion };
    CampoFoco = CboTipoAgente;
    Conectar();
    connect(
        BtnCancelarEdicion, &QPushButton::clicked, this, &TFrmAgentePercsRetsABM::CancelarEdicion);
    // Picking another tributo by hand must show or hide the province at once; MostrarFila and
    // LimpiarControles call the same method themselves.
    connect(CboTributo, &QComboBox::currentIndexChanged, this,
        &TFrmAgentePercsRetsABM::ActualizarProvincia);
    resize(560, 520);
}

// The order matters: combos first, then the query, then the cursor on the requested id, and
// MostrarFila last so that the controls reflect the row finally reached. Calling MostrarFila
// earlier would select values in empty combos.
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
    // The list carries just what the grid and the delete question name; the remaining columns are
    // read per row by MostrarFila. The filter is appended straight after WHERE, so it has to yield
    // a complete condition.
    MyQAgentes->setSql(
        { QStringLiteral("SELECT Id_AgentePercRet, TipoAgente, Concepto, PorcDefault"),
            QStringLiteral("FROM Entidades_AgentePercRet"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
            QStringLiteral("ORDER BY TipoAgente, Concepto") });
    MyQAgentes->open();
    MostrarEnGrilla(Grilla, MyQAgentes,
        { CampoOculto("Id_AgentePercRet"), CampoTitulo("TipoAgente", QStringLiteral("Tipo Agente")),
            CampoTitulo("PorcDefault", QStringLiteral("% Alicuota")) });
    // With id 0 there is nothing to look for and the cursor stays where opening the query left it.
    if (id != 0)
        MyQAgentes->locate(QStringLiteral("Id_AgentePercRet"), id);
    // Mode 3 is the only one that shows the pages and the edit buttons; in mode 2 just the grid
    // and the dialog's own buttons remain.
    PnlEditBtns->setVisible(modo == 3);
    Paginas->setVisible(modo == 3);
    HabilitarEdicion(false);
    MostrarFila();
}

// Reloads m_fila by id instead of copying from the grid query, which lacks most of the columns.
// The record is kept afterwards as the base of a later save.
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
    // Called explicitly because the combo's signal does not fire when the selected index stays the
    // same, as can happen on the first row shown.
    ActualizarProvincia();
}

// The province applies to tributo 2 alone. With nothing selected the data is an invalid variant,
// which converts to 0, so both controls are hidden.
void TFrmAgentePercsRetsABM::ActualizarProvincia()
{
    const bool ingresosBrutos = CboTributo->currentData().toInt() == 2;
    LblProvincia->setVisible(ingresosBrutos);
    CboProvincia->setVisible(ingresosBrutos);
}

void TFrmAgentePercsRetsABM::LimpiarControles()
{
    // Starting from a fresh record keeps values of the previously shown row that have no control
    // here from leaking into the new one through GuardarFila.
    m_fila = TRAgentePercRet();
    ElegirEnCombo(CboTipoAgente, QString());
    ElegirEnCombo(CboTributo, QVariant());
    ElegirEnCombo(CboOrganismo, QVariant());
    ElegirEnCombo(CboCondIVA, QVariant());
    ChkUsaPadron->setChecked(false);
    EdPorcDefault->setText(QStringLiteral("0,00"));
    EdImporteMinimo->setText(QStringLiteral("0,00"));
    EdNota->clear();
    ActualizarProvincia();
    // The field that takes the focus, CboTipoAgente, lives on the first page, and a control on a
    // hidden page cannot receive it.
    Paginas->setCurrentIndex(0);
}

// Works on a copy of m_fila, so fields without a control keep their loaded values and a failed
// save leaves m_fila as it was. Combos without a selection give 0 or an empty text. On success id
// takes the key the record holds after the save; on failure it is not touched.
bool TFrmAgentePercsRetsABM::GuardarFila(qint32 &id)
{
    TRAgentePercRet r = m_fila;
    r.Id_AgentePercRet = id;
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
    // Both amounts are parsed before this test, so a single message covers either one, and nothing
    // is sent to the database with a zero standing in for bad text.
    if (!okPorc || !okMinimo) {
        MsjInformacion(QStringLiteral("Ingrese importes válidos."));
        return false;
    }
    if (!GuardarAgentePercRet(r)) {
        // Leads the user to the first missing value, type before tributo; after a failure of
        // another kind the focus stays where it is.
        if (r.TipoAgente.isEmpty())
            CboTipoAgente->setFocus();
        else if (r.Id_TipoTributo == 0)
            CboTributo->setFocus();
        return false;
    }
    id = r.Id_AgentePercRet;
    return true;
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
    // While editing, Escape drops the edit and leaves the dialog open. Without an edit in progress
    // the key falls through to the base class.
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
    // The form is checked before it is read because it may no longer exist once the modal loop
    // ends. With a result other than OK the caller's id keeps its value.
    if (r == QMessageBox::Ok && f.get())
        id = f->IdActual();
    return r;
}
