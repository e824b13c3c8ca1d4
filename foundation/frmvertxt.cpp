/*
 * Shows a long text in a resizable window with search and saving. Searches compare whole lines
 * after reducing both sides with Comparable, and select the match in the editor; that selection is
 * what tells the next search to move on. Saving splits the text into lines and passes them to the
 * platform's text writer. MostrarVerTxt runs the window maximized and copies the final text back
 * to the caller.
 */
#include "foundation/frmvertxt.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/frmlinea.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/textfile.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The position found in the reduced text is used as a position in the original line, so this must
// return one character for each one it receives.
QString Comparable(const QString &texto)
{
    return QuitarAcentos(MayusculasConAcentos(texto));
}

} // namespace

TFrmVerTXT::TFrmVerTXT(QWidget *owner)
    : QDialog(owner,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setObjectName(QStringLiteral("FrmVerTXT"));
    setWindowTitle(QStringLiteral("Archivo"));
    cxRichEdit = CrearControl<QPlainTextEdit>(this, "cxRichEdit");
    QFont fuente(QStringLiteral("Lucida Console"));
    fuente.setStyleHint(QFont::Monospace);
    // The second family is the system's fixed-width font, for machines without the first, so that
    // columns stay aligned.
    fuente.setFamilies({ QStringLiteral("Lucida Console"),
        QFontDatabase::systemFont(QFontDatabase::FixedFont).family() });
    cxRichEdit->setFont(fuente);
    cxRichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    cxRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cxRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    BtnBuscar = new QPushButton(QStringLiteral("&Buscar"), this);
    BtnBuscar->setObjectName(QStringLiteral("BtnBuscar"));
    BtnGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    BtnSalir->setObjectName(QStringLiteral("BtnSalir"));
    // Keeps Enter from pressing a button by default.
    for (QPushButton *b : { BtnBuscar, BtnGuardar, BtnSalir })
        b->setAutoDefault(false);
    ConectarClics(this,
        { { BtnBuscar, &TFrmVerTXT::Buscar }, { BtnGuardar, &TFrmVerTXT::Guardar },
            { BtnSalir, &TFrmVerTXT::reject } });

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(cxRichEdit);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BtnBuscar);
    botones->addWidget(BtnGuardar);
    botones->addStretch(1);
    botones->addWidget(BtnSalir);
    raiz->addLayout(botones);
}

void TFrmVerTXT::Buscar()
{
    // A copy is edited, so that cancelling keeps the previous search text.
    QString buscado = TextoABuscar;
    if (PedirLinea(QStringLiteral("Buscar Texto"), buscado, false) == QMessageBox::Ok) {
        TextoABuscar = buscado;
        if (!BuscarTexto(buscado))
            MsjInformacion(QStringLiteral("No encontré \"%1\"").arg(buscado));
    }
    cxRichEdit->setFocus();
}

bool TFrmVerTXT::BuscarTexto(const QString &buscado)
{
    const QString clave = Comparable(buscado);
    // An empty key would match at the start of the first line tried.
    if (clave.isEmpty())
        return false;
    QTextDocument *doc = cxRichEdit->document();
    const int lineas = doc->blockCount();
    // From the line after the caret's round to the caret's line itself, so that repeating the
    // search walks through every match.
    const QTextCursor actual = cxRichEdit->textCursor();
    const int inicio = actual.hasSelection() ? actual.blockNumber() + 1 : actual.blockNumber();
    for (int i = 0; i < lineas; ++i) {
        const QTextBlock bloque = doc->findBlockByNumber((inicio + i) % lineas);
        const int pos = Comparable(bloque.text()).indexOf(clave);
        if (pos < 0)
            continue;
        QTextCursor c(bloque);
        c.setPosition(bloque.position() + pos);
        // Moving with the anchor kept selects the match, which makes the next search start one
        // line further down.
        c.setPosition(bloque.position() + pos + int(buscado.size()), QTextCursor::KeepAnchor);
        cxRichEdit->setTextCursor(c);
        cxRichEdit->ensureCursorVisible();
        return true;
    }
    return false;
}

void TFrmVerTXT::Guardar()
{
    // Saving replaces a file of the same name without asking.
    const QString archivo = MsjGuardarArchivo(QStringLiteral("Guardar Archivo de Texto"),
        QStringLiteral("Archivo de Texto (*.txt)"), QString(), QStringLiteral("txt"), false);
    if (!archivo.isEmpty())
        GuardarEn(archivo);
}

bool TFrmVerTXT::GuardarEn(const QString &archivo)
{
    // The new file replaces the old one whole: a failed write leaves the old file as it was.
    QStringList lineas = cxRichEdit->toPlainText().split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty piece, which is dropped. An empty text splits
    // into one empty piece, so constLast() has an element to read, and no lines are written.
    if (lineas.constLast().isEmpty())
        lineas.removeLast(); // the end of the last line, not one more line
    QString error;
    if (!platform::writeTextFile(archivo, lineas, &error)) {
        MsjError(error);
        return false;
    }
    return true;
}

void TFrmVerTXT::keyPressEvent(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(ev);
}

void MostrarVerTxt(const QString &titulo, QString &texto)
{
    TDialogoTemporal<TFrmVerTXT> dlg(nullptr);
    if (!titulo.isEmpty())
        dlg->setWindowTitle(titulo);
    dlg->cxRichEdit->setPlainText(texto);
    dlg->setWindowState(Qt::WindowMaximized);
    dlg.Ejecutar();
    // The dialog may no longer exist once the run ends. The editor returns its lines separated by
    // a bare LF, so the original text goes along to ConFinesDeLinea.
    if (dlg.get())
        texto = ConFinesDeLinea(dlg->cxRichEdit->toPlainText(), texto);
}
