/*
 * Gives the maintenance tools a code box that turns into a loaded record, and the dialog frame
 * around it. Typing runs Buscar when editing finishes and the button runs Elegir; both leave the
 * result in the public record (Articulo or Empresa) and emit cambiado, so a form reads the record
 * from that signal. TFrmHerramienta supplies the status line and the buttons, and runs the tool
 * through the virtual Ejecutar.
 */
#include "articles/pantalla/campoherramienta.h"

#include "articles/pantalla/articulosporrubros.h"
#include "articles/pantalla/formsarticulos.h"
#include "companies/dtmodempresas.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/controlnombrado.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The pointers are passed by reference so that one layout serves both field classes, each filling
// its own members. The widgets belong to w, which deletes them.
void armar(
    QWidget *w, QLineEdit *&codigo, QLabel *&texto, QPushButton *&boton, const QString &textoBoton)
{
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    codigo = new QLineEdit(w);
    codigo->setMaxLength(10);
    codigo->setMaximumWidth(110);
    texto = new QLabel(w);
    texto->setMinimumWidth(240);
    boton = new QPushButton(textoBoton, w);
    // In a QDialog a push button is auto-default, so Enter in the code box would press it; this
    // turns that off.
    boton->setAutoDefault(false);
    h->addWidget(codigo);
    h->addWidget(texto, 1);
    h->addWidget(boton);
}

// A typed code that names nothing: the description goes blank and, when something was typed, the
// form is told and the code is left to correct.
void avisarAusente(QLineEdit *codigo, QLabel *texto,
    const std::function<void(const QString &)> &informar, const QString &mensaje)
{
    texto->clear();
    // An emptied box is a valid way to say "none", so it gives no message and does not pull the
    // focus back.
    if (codigo->text().trimmed().isEmpty())
        return;
    // Informar is optional, and calling an empty std::function would throw.
    if (informar)
        informar(mensaje);
    codigo->setFocus();
}

} // namespace

TCampoArticuloHerramienta::TCampoArticuloHerramienta(QWidget *padre, const QString &textoBuscar)
    : QWidget(padre)
{
    armar(this, EdtCodigo, LblDescripcion, BtnBuscar, textoBuscar);
    connect(EdtCodigo, &QLineEdit::editingFinished, this, &TCampoArticuloHerramienta::Buscar);
    connect(BtnBuscar, &QPushButton::clicked, this, &TCampoArticuloHerramienta::Elegir);
}

// Reloads Articulo from the typed code. Spaces around the code are ignored, and an empty code
// skips the load and ends as not found.
void TCampoArticuloHerramienta::Buscar()
{
    const QString codigo = EdtCodigo->text().trimmed();
    const qint64 antes = Articulo.IdArticulo;
    if (!codigo.isEmpty() && CargarArticulo(ArtOrdXCodigo, codigo, Articulo)) {
        LblDescripcion->setText(Articulo.Descripcion.trimmed());
    } else {
        // The load writes straight into Articulo, so a failure has to clear it or Encontrado()
        // could still answer for an earlier article.
        LimpiarRegistroArticulo(Articulo);
        avisarAusente(EdtCodigo, LblDescripcion, Informar,
            QStringLiteral("El Artículo \"%1\" no existe").arg(codigo));
    }
    // Finding the same article again stays silent (15 before, 15 after), a different one is
    // announced, and a failed lookup is announced each time, even when there was no article
    // before.
    if (antes != Articulo.IdArticulo || !Encontrado())
        emit cambiado();
}

void TCampoArticuloHerramienta::Elegir()
{
    // The picker fills a local record, so cancelling leaves the current article and its texts
    // alone.
    TRArticulo a;
    if (!ElegirArticuloPorRubros(ArtOrdXDescripcion, a))
        return;
    Articulo = a;
    // setText does not raise editingFinished, so this does not start a second lookup of the
    // article just chosen.
    EdtCodigo->setText(a.Codigo.trimmed());
    LblDescripcion->setText(a.Descripcion.trimmed());
    emit cambiado();
}

TCampoEmpresaHerramienta::TCampoEmpresaHerramienta(QWidget *padre, const QString &tituloSelector)
    : QWidget(padre)
    , TituloSelector(tituloSelector)
{
    armar(this, EdtCodigo, LblNombre, BtnBuscar, QStringLiteral("&Buscar"));
    connect(EdtCodigo, &QLineEdit::editingFinished, this, &TCampoEmpresaHerramienta::Buscar);
    connect(BtnBuscar, &QPushButton::clicked, this, &TCampoEmpresaHerramienta::Elegir);
}

// Works like the article lookup but emits cambiado on each call, even when the same company is
// found again.
void TCampoEmpresaHerramienta::Buscar()
{
    const QString codigo = EdtCodigo->text().trimmed();
    if (!codigo.isEmpty() && CargarEmpresa(EmpOrdXCodigo, codigo, Empresa)) {
        LblNombre->setText(Empresa.Nombre.trimmed());
    } else {
        Empresa = TREmpresa();
        avisarAusente(EdtCodigo, LblNombre, Informar,
            QStringLiteral("La Empresa \"%1\" no existe").arg(codigo));
    }
    emit cambiado();
}

void TCampoEmpresaHerramienta::Elegir()
{
    TREmpresa e;
    // OK with no company (id 0) is treated like a cancel, and the field keeps what it had.
    if (MostrarEmpresas(TituloSelector, EmpOrdXCodigo, true, ClasesEmpresa(QStringLiteral("*")), e)
            != QMessageBox::Ok
        || e.IdEmpresa == 0)
        return;
    Empresa = e;
    EdtCodigo->setText(e.Codigo.trimmed());
    LblNombre->setText(e.Nombre.trimmed());
    emit cambiado();
}

TFrmHerramienta::TFrmHerramienta(QWidget *owner, const QString &caption)
    : QDialog(owner)
{
    setWindowTitle(caption);
    auto *raiz = new QVBoxLayout(this);
    LblEstado = CrearControl<QLabel>(this, "LblEstado");
    auto *pie = new QHBoxLayout;
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnAceptar->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    // Starts disabled, which blocks F2 as well; the derived form has to enable it once its input
    // is complete.
    BtnAceptar->setEnabled(false);
    pie->addWidget(LblEstado, 1);
    pie->addWidget(BtnAceptar);
    pie->addWidget(BtnCancelar);
    raiz->addLayout(pie);
    // Ejecutar is called at the click, never during construction, when the derived class would not
    // exist yet. Only a true result closes the dialog.
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        if (Ejecutar())
            accept();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmHerramienta::Cuerpo(QWidget *cuerpo)
{
    // The cast holds because the constructor installs a QVBoxLayout; a derived form must not
    // replace it. Index 0 puts the body above the footer, and stretch 1 gives it the spare height.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, cuerpo, 1);
}

void TFrmHerramienta::keyPressEvent(QKeyEvent *ev)
{
    // Keys other than F2 must reach QDialog, which is what makes Esc reject.
    if (!TeclaF2Acepta(ev, BtnAceptar))
        QDialog::keyPressEvent(ev);
}
