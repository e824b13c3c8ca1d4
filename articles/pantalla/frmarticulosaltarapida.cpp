/*
 * Creates an article from a typed or suggested code plus a description. The constructor starts
 * with Accept and the description disabled; VerificarCodigo enables both once no article is found
 * under the code, and typing in the code box disables them again. Validar then fills the record,
 * inserts it, advances the automatic code series if the suggestion was used, and offers the
 * account step. SugNuevoCod and IdConjuntoArt carry the state of a suggestion from SugerirCodigo
 * to Validar.
 */
#include "articles/pantalla/frmarticulosaltarapida.h"

#include "articles/codificacion.h"
#include "articles/pantalla/dialogocodigoarticulo.h"
#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/serviciosimputacioncontab.h"
#include "platform/db/databaseerror.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr quint8 kObjetoArticulo = ObjetoArticulos;
}

TFrmArticulosAltaRapida::TFrmArticulosAltaRapida(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Ingrese Nuevo Código Artículo"), true)
{
    auto *raiz = AbrirDialogo(this, "FrmArticulosAltaRapida");
    auto *f = new QWidget(this);
    EdtCodigo = CrearEdit(this, "EdtCodigo", 20);
    BtnVerificar = CrearBoton(this, "BtnVerificar", QStringLiteral("..."));
    EdtDescripcion = CrearEdit(this, "EdtDescripcion", 40);
    EdtDescripcion->setEnabled(false);
    DisponerFilas(f,
        { { "Nuevo Código :", { EdtCodigo, BtnVerificar } }, { "Descripción :", EdtDescripcion } })
        ->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(f);
    BtnSugerir = CrearBoton(this, "BtnSugerir", QStringLiteral("&Sugerir Código"));
    raiz->addWidget(BtnSugerir);
    raiz->addLayout(FilaBotones());
    StatusBar = CrearControl<QLabel>(this, "StatusBar");
    raiz->addWidget(StatusBar);
    BtnAceptar->setEnabled(false);
    EdtCodigo->installEventFilter(this);
    connect(BtnSugerir, &QPushButton::clicked, this, &TFrmArticulosAltaRapida::SugerirCodigo);
    connect(BtnVerificar, &QPushButton::clicked, this, &TFrmArticulosAltaRapida::VerificarCodigo);
    // Editing the code again asks for a new look-up.
    connect(EdtCodigo, &QLineEdit::textEdited, this, [this] {
        // textEdited is emitted for typing but not for setText, so the code placed by
        // SugerirCodigo keeps SugNuevoCod true. The first character the user changes clears it,
        // and Validar then leaves the code series alone.
        SugNuevoCod = false;
        BtnAceptar->setEnabled(false);
        EdtDescripcion->setEnabled(false);
        BtnVerificar->setVisible(true);
    });
    resize(420, 160);
}

void TFrmArticulosAltaRapida::SugerirCodigo()
{
    // The set id held here after the call is the one Validar hands to AvanzarProximoCodigo, so it
    // must not change between the suggestion and the save.
    IdConjuntoArt = 0;
    QString codigo;
    SugNuevoCod = ProximoCodigo(kObjetoArticulo, IdConjuntoArt, codigo);
    if (SugNuevoCod) {
        EdtCodigo->setText(codigo);
        // A suggested code has not been looked up yet, so it must pass VerificarCodigo like a
        // typed one before Accept is enabled.
        BtnAceptar->setEnabled(false);
        EdtDescripcion->setEnabled(false);
    }
    EdtCodigo->setFocus();
}

void TFrmArticulosAltaRapida::VerificarCodigo()
{
    StatusBar->clear();
    const QString codigo = EdtCodigo->text().trimmed();
    if (codigo.isEmpty())
        return;
    TRArticulo existente;
    // Codes are looked up in the column that can hold them whole: 10 characters go to the short
    // code, 11 or more to the extended one. This matches how Validar stores them.
    const bool existe = codigo.size() > 10 ? CargarArticulo(ArtOrdXCodigoExt, codigo, existente)
                                           : CargarArticulo(ArtOrdXCodigo, codigo, existente);
    if (existe) {
        SugNuevoCod = false;
        BtnAceptar->setEnabled(false);
        EdtDescripcion->clear();
        EdtDescripcion->setEnabled(false);
        StatusBar->setText(
            QStringLiteral("El Artículo \"") + codigo + QStringLiteral("\" ya existe"));
        EdtCodigo->setFocus();
        return;
    }
    BtnAceptar->setEnabled(true);
    EdtDescripcion->setEnabled(true);
    BtnVerificar->setVisible(false);
    EdtDescripcion->setFocus();
}

// With accounting in use and its setting on, the new article's purchase account is asked for.
void ImputarCuentaArticuloNuevo(const TRArticulo &art)
{
    constexpr int kTipoConceptos = 22;
    constexpr int kGrupoComerciales = 2;
    ImputarCuentaObjetoNuevo(kGrupoComerciales, kTipoConceptos, art.IdArticulo,
        QStringLiteral("Imputar Cuenta a ") + art.Codigo + QStringLiteral(" - ") + art.Descripcion,
        art.Descripcion, art.Codigo);
}

bool TFrmArticulosAltaRapida::Validar()
{
    const QString codigo = EdtCodigo->text().trimmed();
    const QString descripcion = EdtDescripcion->text().trimmed();
    if (codigo.isEmpty()) {
        MsjError(QStringLiteral("Debe asignar un Código"));
        EdtCodigo->setFocus();
        return false;
    }
    if (descripcion.isEmpty()) {
        MsjError(QStringLiteral("Debe asignar una Descripción"));
        // F2 can reach this point before any look-up, while the description box is still disabled
        // and cannot take the focus.
        if (EdtDescripcion->isEnabled())
            EdtDescripcion->setFocus();
        return false;
    }
    InicializarArticuloNuevo(Art);
    // The code column holds 10 characters; the extended code keeps the typed one whole.
    Art.Codigo = codigo.left(10);
    // A 13-character code is stored with its first 10 characters in Codigo and all 13 here, where
    // VerificarCodigo will search for it.
    Art.CodigoExtenso = codigo;
    Art.Descripcion = descripcion;
    bool duplicado = false;
    bool insertado = false;
    // The two flags separate three outcomes: inserted, code already taken, and any other failure.
    // A database error is reported here and then handled by the checks below.
    try {
        insertado = InsertarArticuloCodigoUnico(Art, duplicado);
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
    }
    if (duplicado) {
        // Another workstation took the code since it was checked.
        SugNuevoCod = false;
        BtnAceptar->setEnabled(false);
        StatusBar->setText(
            QStringLiteral("El Artículo \"") + codigo + QStringLiteral("\" ya existe"));
        EdtCodigo->setFocus();
        return false;
    }
    if (!insertado) {
        // A failure other than a duplicate closes the dialog as cancelled. Returning false as well
        // keeps TeclaDialogo from calling accept after the reject.
        reject();
        return false;
    }
    // The series moves on only after the row is stored, so cancelling or failing to insert does
    // not use up the suggested code here.
    if (SugNuevoCod)
        AvanzarProximoCodigo(kObjetoArticulo, IdConjuntoArt);
    ImputarCuentaArticuloNuevo(Art);
    return true;
}

bool TFrmArticulosAltaRapida::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F2) {
        // F2 accepts at any time; the accept step checks code and description itself.
        if (Validar())
            accept();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

bool TFrmArticulosAltaRapida::eventFilter(QObject *obj, QEvent *ev)
{
    // The base filter sees the event only when the helper returns false.
    return VerificarAlSalirDelCodigo(obj, ev, EdtCodigo, [this] { VerificarCodigo(); })
        || TFrmDlgBase::eventFilter(obj, ev);
}

TModalResult IngresarNuevoArticulo(const QString &titulo, TRArticulo &articulo)
{
    return EjecutarDialogoCodigoArticulo<TFrmArticulosAltaRapida>(
        titulo, articulo, [&](TFrmArticulosAltaRapida &f) {
            f.SugNuevoCod = false;
            f.Art = articulo;
        });
}
