/*
 * Drives a loaded page from synchronous C++ code by sending small scripts through Ejecutar, which
 * runs a local event loop until the answer comes. The public methods build their scripts with
 * literal and campoJs where a text or field is involved, and turn the returned QVariant into text,
 * a flag or one of the three lists. The lists hold what was read last and are not refreshed when
 * the page changes. Because the waits process events, other slots of the program can run before a
 * call returns.
 */
#include "navegador/webcontrol.h"

#include "foundation/errores.h"
#include "foundation/kzgraphics.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrinter>
#include <QSaveFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A text as a JavaScript string literal.
QString literal(const QString &s)
{
    // The text is wrapped in an array to make a JSON document, and the brackets are then cut off:
    // abc becomes ["abc"], 7 bytes, and mid(1, 5) leaves "abc" with its quotes.
    const QByteArray j = QJsonDocument(QJsonArray { s }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(j.mid(1, j.size() - 2));
}

// The page's field of that name in form n, only INPUT, SELECT or TEXTAREA; null otherwise.
QString campoJs(int form, const QString &campo)
{
    // Fields that share a name, such as radio buttons, come back as a list with no tagName, and
    // the first is taken. A SELECT has a length too, but its tagName keeps it whole. The name is
    // inserted last, so a % in it is not read as a placeholder.
    return QStringLiteral(
        "(function(){var f=document.forms[%1];if(!f)return null;"
        "var e=f.elements.namedItem(%2);if(e&&e.length!==undefined&&!e.tagName)"
        "e=e[0];return e&&/^(INPUT|SELECT|TEXTAREA)$/.test(e.tagName)?e:null;})()")
        .arg(form)
        .arg(literal(campo));
}

QStringList lista(const QVariant &v)
{
    QStringList r;
    for (const QVariant &x : v.toList())
        r << x.toString();
    return r;
}

} // namespace

TWebControl::TWebControl(QWebEngineView *navegador)
    : FWebBrowser(navegador)
{ }

QVariant TWebControl::Ejecutar(const QString &js)
{
    if (!FWebBrowser)
        return {};
    // Stays invalid when no answer comes, which the callers read as empty text, false or an empty
    // list.
    QVariant r;
    QEventLoop espera;
    bool listo = false;
    FWebBrowser->page()->runJavaScript(js, [&](const QVariant &v) {
        r = v;
        listo = true;
        espera.quit();
    });
    // A page that never answers (gone, or a script that hangs) does not hold the caller forever.
    QTimer::singleShot(30000, &espera, &QEventLoop::quit);
    // If the answer is already in, its quit came before exec and had no effect, and exec would
    // then wait for the timer.
    if (!listo)
        espera.exec();
    return r;
}

void TWebControl::Clear()
{
    FForms.clear();
    FFields.clear();
    FLinks.clear();
}

void TWebControl::WebFormNames()
{
    // Unnamed forms give an empty entry, so an index in FForms is also the form number that the
    // other methods take.
    FForms = lista(Ejecutar(QStringLiteral("Array.prototype.map.call(document.forms,function(f){"
                                           "return f.getAttribute('name')||'';})")));
}

void TWebControl::WebFormFields()
{
    FFields += lista(Ejecutar(QStringLiteral(
        "(function(){var f=document.forms[0];if(!f)return [];return Array.prototype.map.call("
        "f.elements,function(e){return /^(INPUT|SELECT|TEXTAREA)$/.test(e.tagName)?"
        "(e.getAttribute('name')||''):(e.id||'');});})()")));
}

bool TWebControl::WebFormGet(int form)
{
    // The double negation returns a plain boolean, since a form element itself cannot travel back
    // as a value.
    return Ejecutar(QStringLiteral("!!document.forms[%1]").arg(form)).toBool();
}

QString TWebControl::WebFormFieldValue(int form, const QString &campo)
{
    return Ejecutar(
        QStringLiteral("(function(){var e=%1;return e?e.value:'';})()").arg(campoJs(form, campo)))
        .toString();
}

bool TWebControl::WebFormSetFieldValue(int form, const QString &campo, const QString &valor)
{
    // Both texts go in with one arg call, which does not search inserted text for placeholders, so
    // a value containing %1 arrives as typed.
    return Ejecutar(QStringLiteral("(function(){var e=%1;if(!e)return false;e.value=%2;"
                                   "return true;})()")
                        .arg(campoJs(form, campo), literal(valor)))
        .toBool();
}

void TWebControl::WebFormSubmit(int form)
{
    // submit() skips the page's submit handlers, and this call returns without waiting for the
    // next page to load.
    Ejecutar(QStringLiteral("(function(){var f=document.forms[%1];if(f)f.submit();})()").arg(form));
}

void TWebControl::WebLinks()
{
    FLinks = lista(Ejecutar(
        QStringLiteral("Array.prototype.map.call(document.links,function(a){return a.href;})")));
}

QString TWebControl::WebHTMLCode()
{
    // Gives the markup of the page's tree; values typed or set in fields are properties and do not
    // show in it.
    return Ejecutar(QStringLiteral("document.body?document.body.innerHTML:''")).toString();
}

QString TWebControl::WebContent()
{
    return Ejecutar(QStringLiteral("document.body?document.body.innerText:''")).toString();
}

void TWebControl::WebLoadHTML(const QString &html)
{
    if (!FWebBrowser)
        return;
    QEventLoop espera;
    const auto c = QObject::connect(
        FWebBrowser, &QWebEngineView::loadFinished, &espera, [&](bool) { espera.quit(); });
    QTimer::singleShot(30000, &espera, &QEventLoop::quit);
    FWebBrowser->setHtml(html);
    espera.exec();
    QObject::disconnect(c);
}

void TWebControl::WebAddHTML(const QString &html)
{
    // Appends without rebuilding the body, so fields already there keep their values.
    Ejecutar(QStringLiteral("document.body.insertAdjacentHTML('beforeend',%1)").arg(literal(html)));
}

void TWebControl::WebSaveAsHTML(const QString &archivo)
{
    const QString html
        = Ejecutar(QStringLiteral("document.documentElement?document.documentElement.outerHTML:''"))
              .toString();
    QSaveFile f(archivo);
    // Until commit the text sits in a temporary file, so a failure leaves an existing archivo as
    // it was.
    if (!FWebBrowser || !f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit())
        throw EKzExcepcion(QStringLiteral("SaveAs HTML fail!"));
}

bool TWebControl::WebPrintWithoutDialog(QPrinter *impresora)
{
    if (!FWebBrowser)
        return false;
    // Has to outlive the print job, which is why the loop below waits for printFinished before
    // returning.
    QPrinter propia;
    if (!impresora) {
        AsignarImpresoraReporte(propia);
        impresora = &propia;
    }
    QEventLoop espera;
    bool ok = false;
    const auto c
        = QObject::connect(FWebBrowser, &QWebEngineView::printFinished, &espera, [&](bool exito) {
              ok = exito;
              espera.quit();
          });
    FWebBrowser->print(impresora);
    espera.exec();
    QObject::disconnect(c);
    return ok;
}
