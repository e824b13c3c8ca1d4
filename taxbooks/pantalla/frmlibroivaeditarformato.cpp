/*
 * Edits one VAT-book format: its name, title, orientation and columns. The constructor builds one
 * row of controls per column and fills each field chooser from a temporary catalogue table; Abrir
 * must then be called to put a stored or a new format into the controls. Choosing a field goes
 * through ElegirCampo, which resets that column to the catalogue's defaults. Changes reach Marcar,
 * which enables saving unless m_cargando says that the code itself is writing to the controls.
 * Guardar reads the controls back through Formato, checks the name and stores the result.
 */
#include "taxbooks/pantalla/frmlibroivaeditarformato.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/db/query.h"
#include "taxbooks/pantalla/frmlibroivacampospersonalizados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Data kept on each item of a field chooser beside its visible text. ElegirCampo can thus apply a
// field's defaults without querying the catalogue again.
enum Rol {
    RolNomCampo = Qt::UserRole,
    RolLargo,
    RolNegrita,
    RolEsImporte,
    RolTotaliza,
};

// Upper limit of the width spinner until a field is chosen, and the least upper limit given to a
// stored column.
constexpr int kAnchoSinCampo = 50;

} // namespace

TFrmLibroIVAEditarFormato::TFrmLibroIVAEditarFormato(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmLibroIVAEditarFormato"));
    setWindowTitle(QStringLiteral("Definir formato de Libro IVA"));
    setModal(true);

    EditNombre = CrearControl<QLineEdit>(this, "EditNombre");
    EditNombre->setMaxLength(40);
    EditTitulo = CrearControl<QLineEdit>(this, "EditTitulo");
    EditTitulo->setMaxLength(100);
    ChkApaisado = new QCheckBox(QStringLiteral("Apaisado"), this);
    ChkAnteponer = new QCheckBox(
        QStringLiteral("Anteponer Letra de Comprobante a su Numero, Ej.: A0001-00000707"), this);

    auto *cabecera = new QWidget(this);
    DisponerFilas(cabecera,
        { { "Formato :", EditNombre }, { "Titulo :", EditTitulo },
            TFilaForm::Nota(
                QStringLiteral("Variables : @FDESDE; @FHASTA;  @CLASE (Ventas, Compras, Recibos)")),
            TFilaForm::Ancho(ChkApaisado), TFilaForm::Ancho(ChkAnteponer) });

    auto *paneles = new QHBoxLayout;
    for (int panel = 0; panel < 2; ++panel) {
        auto *caja = new QGroupBox(this);
        auto *g = new QGridLayout(caja);
        const char *titulos[] = { "Campo", "Título", "Largo", "Negrita", "Totaliza" };
        for (int i = 0; i < 5; ++i)
            g->addWidget(new QLabel(QString::fromUtf8(titulos[i]), caja), 0, i);
        for (int r = 0; r < kColumnasLIVA / 2; ++r) {
            // Numbers run down the first panel and go on in the second: with 32 columns the first
            // holds 1 to 16, and the top row of the second is 1 * 16 + 0 + 1 = 17.
            const int n = panel * (kColumnasLIVA / 2) + r + 1;
            TFilaColumna &f = Columna[size_t(n - 1)];
            f.N = n;
            f.Campo = new QComboBox(caja);
            f.Campo->setObjectName(QStringLiteral("CmbCampo%1").arg(n));
            f.Titulo = new QLineEdit(caja);
            f.Titulo->setObjectName(QStringLiteral("EditTitulo%1").arg(n));
            f.Titulo->setMaxLength(30);
            f.Ancho = new QSpinBox(caja);
            f.Ancho->setObjectName(QStringLiteral("SpinAncho%1").arg(n));
            f.Ancho->setRange(0, kAnchoSinCampo);
            f.Negrita = new QCheckBox(caja);
            f.Totaliza = new QCheckBox(caja);
            g->addWidget(f.Campo, r + 1, 0);
            g->addWidget(f.Titulo, r + 1, 1);
            g->addWidget(f.Ancho, r + 1, 2);
            g->addWidget(f.Negrita, r + 1, 3, Qt::AlignCenter);
            g->addWidget(f.Totaliza, r + 1, 4, Qt::AlignCenter);
            g->setColumnStretch(0, 2);
            g->setColumnStretch(1, 2);

            // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so
            // showing a stored format does not reset its columns. The number n is captured by
            // value because it ends with this turn of the loop.
            connect(f.Campo, &QComboBox::activated, this, [this, n](int i) { ElegirCampo(n, i); });
            connect(f.Titulo, &QLineEdit::textEdited, this, [this] { Marcar(); });
            // Unlike textEdited above, valueChanged and toggled also fire when the code sets a
            // value, which is why Marcar has to look at m_cargando.
            connect(f.Ancho, &QSpinBox::valueChanged, this, [this] { Marcar(); });
            connect(f.Negrita, &QCheckBox::toggled, this, [this] { Marcar(); });
            connect(f.Totaliza, &QCheckBox::toggled, this, [this] { Marcar(); });
        }
        paneles->addWidget(caja);
    }

    BtnCamposPersonalizados = new QPushButton(QStringLiteral("Campos Personalizados"), this);
    BtnGuardar = new QPushButton(QStringLiteral("&Guardar[F2]"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnGuardar->setEnabled(false);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BtnCamposPersonalizados);
    botones->addStretch(1);
    botones->addWidget(BtnGuardar);
    botones->addWidget(BtnCancelar);

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(cabecera);
    raiz->addLayout(paneles, 1);
    raiz->addLayout(botones);

    connect(EditNombre, &QLineEdit::textEdited, this, [this] { Marcar(); });
    connect(EditTitulo, &QLineEdit::textEdited, this, [this] { Marcar(); });
    connect(EditNombre, &QLineEdit::editingFinished, this, [this] { NombreConMayuscula(); });
    connect(EditTitulo, &QLineEdit::editingFinished, this, [this] { NombreConMayuscula(); });
    connect(ChkApaisado, &QCheckBox::toggled, this, [this] { Marcar(); });
    connect(ChkAnteponer, &QCheckBox::toggled, this, [this] { Marcar(); });
    ConectarClics(this,
        { { BtnGuardar, [this] { Guardar(); } }, { BtnCancelar, &QDialog::reject },
            { BtnCamposPersonalizados, [] { MostrarLibroIVACamposPersonalizados(); } } });

    // The choosers must be filled before Abrir, which looks up each stored field among their
    // items.
    CargarCatalogo();
}

TFrmLibroIVAEditarFormato::~TFrmLibroIVAEditarFormato()
{
    // The temporary table belongs to the connection and would outlive the dialog, so it is dropped
    // here while there is still a connection.
    if (DtModConectado())
        EjecutarDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS Tmp_LIVAFormatos;") },
            [](platform::Query &) {});
}

void TFrmLibroIVAEditarFormato::CargarCatalogo()
{
    if (!DtModConectado())
        return;
    EjecutarScriptSQL(ScriptTmpLIVAFormatos(), false, 0);
    auto q = LeerDtMod(
        { QStringLiteral("SELECT CampoPantalla, NomCampo, Largo, Negrita, EsImporte, Totaliza FROM "
                         "Tmp_LIVAFormatos") });
    // Each chooser gets its own copy of the items, so the same result is rewound and read once per
    // column.
    for (TFilaColumna &f : Columna) {
        for (q->first(); !q->eof(); q->next()) {
            // An entry with an empty name passes the filter below, which keeps the blank choice in
            // the list.
            const QString nom = TextoCampo(*q, "NomCampo");
            // Entries that name no column of the book are not offered for new columns.
            if (!nom.isEmpty() && !CampoLIVAExiste(nom))
                continue;
            // The count before adding is the index that the new item receives.
            const int i = f.Campo->count();
            f.Campo->addItem(TextoCampo(*q, "CampoPantalla"));
            f.Campo->setItemData(i, nom, RolNomCampo);
            f.Campo->setItemData(i, int(EnteroCampo(*q, "Largo")), RolLargo);
            f.Campo->setItemData(i, EnteroCampo(*q, "Negrita") != 0, RolNegrita);
            f.Campo->setItemData(i, EnteroCampo(*q, "EsImporte") != 0, RolEsImporte);
            f.Campo->setItemData(i, EnteroCampo(*q, "Totaliza") != 0, RolTotaliza);
        }
    }
}

bool TFrmLibroIVAEditarFormato::Abrir(quint8 modo, qint64 idFormato)
{
    Modo = modo;
    m_formato = {};
    if (modo == 0) {
        if (!CargarFormatoLibroIVA(idFormato, m_formato))
            return false;
        // The name of a stored format cannot be changed here, which is why Guardar looks for a
        // repeated name beforehand only in mode 1.
        EditNombre->setReadOnly(true);
    } else {
        m_formato.Titulo = QStringLiteral("Libro de IVA @CLASE");
        m_formato.Apaisado = false;
    }
    // Filling the controls fires their change signals; the flag keeps Marcar from taking them for
    // edits by the user.
    m_cargando = true;
    EditNombre->setText(m_formato.NombreFormato);
    EditTitulo->setText(m_formato.Titulo);
    ChkApaisado->setChecked(m_formato.Apaisado);
    ChkAnteponer->setChecked(m_formato.AnteponerLetraCompANro);
    for (const TFilaColumna &f : Columna)
        MostrarColumna(f, m_formato.Col[size_t(f.N - 1)]);
    m_cargando = false;
    // A new row is unsaved from the start; a stored one until something changes.
    m_modificado = modo == 1;
    BtnGuardar->setEnabled(m_modificado);
    return true;
}

void TFrmLibroIVAEditarFormato::MostrarColumna(const TFilaColumna &fila, const TColumnaLIVA &c)
{
    TFilaColumna &f = Columna[size_t(fila.N - 1)];
    // The search goes by the field name held in the item data, since the visible text is the
    // catalogue's caption.
    int i = f.Campo->findData(c.Campo, RolNomCampo);
    if (c.Campo.isEmpty()) {
        i = 0;
    } else if (i < 0) {
        // A stored field the editor does not offer stays as it is, under its own name.
        i = f.Campo->count();
        f.Campo->addItem(c.Campo);
        f.Campo->setItemData(i, c.Campo, RolNomCampo);
        f.Campo->setItemData(i, c.Ancho, RolLargo);
        f.Campo->setItemData(i, c.Negrita, RolNegrita);
        f.Campo->setItemData(i, c.EsImporte, RolEsImporte);
        f.Campo->setItemData(i, c.Totaliza, RolTotaliza);
    }
    f.Campo->setCurrentIndex(i);
    f.Titulo->setText(c.Titulo);
    // The limit is raised before the value is set, because the spinner cuts a value above its
    // maximum. A stored width of 60 gives a limit of max(50, 60) = 60 and survives; under a limit
    // of 50 it would become 50.
    f.Ancho->setMaximum(qMax(kAnchoSinCampo, c.Ancho));
    f.Ancho->setValue(c.Ancho);
    f.Negrita->setChecked(c.Negrita);
    f.Totaliza->setChecked(c.Totaliza);
    // This flag has no control of its own, so the row carries it until Formato reads it.
    f.EsImporte = c.EsImporte;
    // Title, bold and total stay locked until a field is chosen for this column. Formato still
    // reads them while disabled, so a stored column keeps its values.
    f.Titulo->setEnabled(false);
    f.Negrita->setEnabled(false);
    f.Totaliza->setEnabled(false);
}

void TFrmLibroIVAEditarFormato::ElegirCampo(int n, int indice)
{
    if (n < 1 || n > kColumnasLIVA)
        return;
    TFilaColumna &f = Columna[size_t(n - 1)];
    if (indice < 0 || indice >= f.Campo->count())
        return;
    // Needed when the method is called directly and not from the chooser, which has already moved
    // to that item.
    f.Campo->setCurrentIndex(indice);
    const int largo = f.Campo->itemData(indice, RolLargo).toInt();
    const bool totaliza = f.Campo->itemData(indice, RolTotaliza).toBool();
    // The changes below would each reach Marcar; holding them back leaves one call at the end.
    m_cargando = true;
    f.Titulo->setEnabled(true);
    f.Titulo->setText(indice == 0 ? QString() : f.Campo->itemText(indice));
    // A width can only be narrowed from the catalogue's.
    f.Ancho->setMaximum(largo);
    // A field with length 30 starts at 30 and can go down to 0. With length 0 there is nothing to
    // narrow, so the spinner is disabled at 0.
    f.Ancho->setValue(largo);
    f.Ancho->setEnabled(largo != 0);
    f.Negrita->setEnabled(true);
    f.Negrita->setChecked(f.Campo->itemData(indice, RolNegrita).toBool());
    f.EsImporte = f.Campo->itemData(indice, RolEsImporte).toBool();
    // A field can be totalised just when the catalogue says so; the box then starts ticked and the
    // user may clear it.
    f.Totaliza->setEnabled(totaliza);
    f.Totaliza->setChecked(totaliza);
    m_cargando = false;
    Marcar();
}

TFormatoLibroIVA TFrmLibroIVAEditarFormato::Formato() const
{
    // Starts from the loaded format so that whatever has no control here is carried over
    // unchanged.
    TFormatoLibroIVA r = m_formato;
    r.NombreFormato = EditNombre->text().trimmed();
    r.Titulo = EditTitulo->text();
    r.Apaisado = ChkApaisado->isChecked();
    r.AnteponerLetraCompANro = ChkAnteponer->isChecked();
    for (const TFilaColumna &f : Columna) {
        TColumnaLIVA &c = r.Col[size_t(f.N - 1)];
        // The stored name comes from the item data; a chooser without a current item gives an
        // empty one.
        c.Campo = f.Campo->currentData(RolNomCampo).toString();
        c.Titulo = f.Titulo->text();
        c.Ancho = f.Ancho->value();
        c.Negrita = f.Negrita->isChecked();
        c.EsImporte = f.EsImporte;
        c.Totaliza = f.Totaliza->isChecked();
    }
    return r;
}

void TFrmLibroIVAEditarFormato::Guardar()
{
    if (!m_modificado)
        return;
    // F2 can arrive while the name still has the focus, before editingFinished has capitalised it.
    NombreConMayuscula();
    TFormatoLibroIVA f = Formato();
    // Formato has trimmed the name, so one made up of spaces is refused here too.
    if (f.NombreFormato.isEmpty()) {
        MsjInformacion(QStringLiteral("Debe asignar un Nombre al Formato."));
        EditNombre->setFocus();
        return;
    }
    const QString repetido = QStringLiteral("Ya Existe un Formato con ese Nombre.");
    // When editing, this test would find the format's own name, so it applies to new ones only.
    if (Modo == 1 && ExisteNombreFormatoLibroIVA(f.NombreFormato)) {
        MsjInformacion(repetido);
        EditNombre->setFocus();
        return;
    }
    if (GrabarFormatoLibroIVA(f) == TGrabacionFormato::NombreRepetido) {
        // Another workstation stored the same name in between.
        MsjInformacion(repetido);
        EditNombre->setFocus();
        return;
    }
    // From here on the stored version is the base for Formato, and Modificado answers false.
    m_formato = f;
    m_modificado = false;
    accept();
}

void TFrmLibroIVAEditarFormato::Marcar()
{
    if (m_cargando)
        return;
    m_modificado = true;
    BtnGuardar->setEnabled(true);
}

void TFrmLibroIVAEditarFormato::NombreConMayuscula()
{
    const QString nombre = PrimeraLetraMayuscula(EditNombre->text());
    // Setting the text moves the cursor to the end and clears the undo history, so it is done only
    // when the capital changes something.
    if (nombre != EditNombre->text())
        EditNombre->setText(nombre);
}

void TFrmLibroIVAEditarFormato::keyPressEvent(QKeyEvent *ev)
{
    if (!AtenderTecla(ev, { { Qt::Key_F2, [this] { Guardar(); } } }))
        QDialog::keyPressEvent(ev);
}

TModalResult EditarFormatoLibroIVA(quint8 modo, qint64 idFormato)
{
    TDialogoTemporal<TFrmLibroIVAEditarFormato> dlg(PropietarioDialogo());
    // Abrir returns false only for a stored format that cannot be loaded; the dialog is then not
    // shown and the caller gets Cancel.
    if (!dlg->Abrir(modo, idFormato)) {
        MsjInformacion(QStringLiteral("No se encontró el formato."));
        return QMessageBox::Cancel;
    }
    return dlg.Ejecutar();
}
