#pragma once
// Reading and filling the page loaded in an embedded browser: its forms, their fields and values,
// links, body HTML and text; loading, appending, saving and printing. Each call runs a script in
// the page and waits for its answer; the values passed in travel as JSON literals, so no text can
// change the script.

#include <QStringList>
#include <QVariant>

class QPrinter;
class QWebEngineView;

class TWebControl
{
public:
    explicit TWebControl(QWebEngineView *navegador);

    QWebEngineView *FWebBrowser; // not owned
    QStringList FForms; // names of the page's forms
    QStringList FFields; // field names of a form
    QStringList FLinks; // link addresses

    void Clear();
    // FForms := the names of the page's forms, in page order.
    void WebFormNames();
    // Appends to FFields one entry per element of the first form: the name of an INPUT, SELECT or
    // TEXTAREA, the id of any other element.
    void WebFormFields();
    // Whether the page has the form of that number (from 0).
    bool WebFormGet(int form);
    // The value of an INPUT, SELECT or TEXTAREA field of the form; empty when there is none.
    QString WebFormFieldValue(int form, const QString &campo);
    // Sets an INPUT, SELECT or TEXTAREA field of the form; other elements are left unchanged.
    // True when a field took the value.
    bool WebFormSetFieldValue(int form, const QString &campo, const QString &valor);
    void WebFormSubmit(int form);
    // FLinks := the addresses of the page's links.
    void WebLinks();
    QString WebHTMLCode();
    QString WebContent();
    // Opens an empty page and loads the HTML as its document.
    void WebLoadHTML(const QString &html);
    void WebAddHTML(const QString &html);
    // Writes the document to the file, whole or not at all; throws EKzExcepcion
    // "SaveAs HTML fail!" when it cannot.
    void WebSaveAsHTML(const QString &archivo);
    // Prints the page on the printer (the workstation's report printer when none is given).
    bool WebPrintWithoutDialog(QPrinter *impresora = nullptr);

private:
    QVariant Ejecutar(const QString &js);
};
