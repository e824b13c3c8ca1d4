#pragma once
// An authority's page in an embedded browser with a CUIT put into the "CUIT" field of every form
// of the page as soon as it has loaded (the central bank's credit-situation page). Only pages of
// the host first opened get the CUIT: a link to another site does not receive it. "Guardar"
// keeps a picture of the page in a new file of the temporary folder and opens it.

#include <QDialog>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;
class QWebEngineView;

class TFrmWebBCRA : public QDialog
{
    Q_OBJECT
public:
    TFrmWebBCRA(const QUrl &url, const QString &cuit, QWidget *owner = nullptr);

    QUrl Url; // page to open
    QString NroCUIT; // digits only
    bool DocLoaded = false;
    int Completados = 0; // documents loaded and filled
    QLineEdit *EdCUIT;
    QLabel *LblEstado; // "Cargando...." while the page loads
    QWebEngineView *wbWeb;
    QPushButton *BtnSalir, *BtnGuardar;

    // The credit-situation page: the ini's "SituacionCrediticiaURL" (a site, to which the page's
    // path is added, or the whole address), else the central bank's.
    static QUrl DireccionSituacion();
    static QUrl DireccionSituacion(const QString &valorIni);
    // Starts loading Url.
    void Abrir();
    // The picture of the page (800 by 1300) saved as a new JPEG file of the temporary folder and
    // opened; its path, empty when nothing is loaded or it could not be written.
    QString Guardar();

Q_SIGNALS:
    // A document finished loading and its forms were filled (or left alone).
    void CuitCompletado();

private:
    void DocumentoCargado(bool ok);
    QString m_host; // the host first opened
};

// Shows the page with that CUIT until the user closes it.
void MostrarWebConCUIT(const QUrl &url, const QString &cuit);
// The central bank's credit-situation page for the CUIT.
void MostrarSituacionBCRA(const QString &cuit);
