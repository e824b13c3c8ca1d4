#pragma once
// Scanning in the tests: the scan dialog answered as a user would (scan, let the dialog's steps
// finish the scan, accept), and a picture file as the workstation's scanner.

#include "foundation/frmkzscanner.h"
#include "platform/scanner.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace testsupport {

// While it lives, every scan dialog that opens is answered.
class TRespondeEscaner
{
public:
    TRespondeEscaner()
    {
        m_sondeo.setInterval(20);
        QObject::connect(&m_sondeo, &QTimer::timeout, [this] { responder(); });
        m_sondeo.start();
    }
    int Respondidos() const { return m_respondidos; }

private:
    void responder()
    {
        auto *d = qobject_cast<TFrmKzScanner *>(QApplication::activeModalWidget());
        if (!d || d->property("respondido").toBool())
            return;
        d->setProperty("respondido", true);
        d->BtnEscanear->click();
        // The timer's steps at once (start, scan, done), instead of a second each.
        for (int i = 0; i < 4 && !d->BtnAceptar->isEnabled(); ++i)
            d->tmScanTimer();
        if (d->BtnAceptar->isEnabled())
            d->BtnAceptar->click();
        else
            d->reject();
        ++m_respondidos;
    }

    QTimer m_sondeo;
    int m_respondidos = 0;
};

// A picture file as the scanner, its dialogs answered.
class TEscanerPrueba
{
public:
    explicit TEscanerPrueba(const QString &archivo)
        : m_escaner(archivo)
        , m_anterior(platform::setImageScanner(&m_escaner))
    { }
    ~TEscanerPrueba() { platform::setImageScanner(m_anterior); }
    TEscanerPrueba(const TEscanerPrueba &) = delete;
    TEscanerPrueba &operator=(const TEscanerPrueba &) = delete;

private:
    platform::FileImageScanner m_escaner;
    platform::ImageScanner *m_anterior;
    TRespondeEscaner m_respuestas;
};

} // namespace testsupport
