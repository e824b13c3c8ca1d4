#pragma once
// The article and company fields of the maintenance tools: a code typed and looked up on leaving
// the box (or "&Buscar"), the description beside it, and what was found.

#include "articles/articulos.h"
#include "companies/empresa.h"
#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class TCampoArticuloHerramienta : public QWidget
{
    Q_OBJECT
public:
    explicit TCampoArticuloHerramienta(
        QWidget *padre, const QString &textoBuscar = QStringLiteral("&Buscar"));

    QLineEdit *EdtCodigo;
    QLabel *LblDescripcion;
    QPushButton *BtnBuscar;
    TRArticulo Articulo;
    // Where "no existe" goes (the form's status bar).
    std::function<void(const QString &)> Informar;

    bool Encontrado() const { return Articulo.IdArticulo != 0; }
    // Looks the typed code up.
    void Buscar();
    // The category dialog and then the article picker.
    void Elegir();

signals:
    void cambiado();
};

class TCampoEmpresaHerramienta : public QWidget
{
    Q_OBJECT
public:
    TCampoEmpresaHerramienta(QWidget *padre, const QString &tituloSelector);

    QLineEdit *EdtCodigo;
    QLabel *LblNombre;
    QPushButton *BtnBuscar;
    TREmpresa Empresa;
    QString TituloSelector;
    std::function<void(const QString &)> Informar;

    bool Encontrada() const { return Empresa.IdEmpresa != 0; }
    void Buscar();
    void Elegir();

signals:
    void cambiado();
};

// What the tool forms share: the status line, "&Aceptar [F2]" (runs the tool, then closes) and
// "&Cancelar"; F2 does what the button does, Esc cancels.
class TFrmHerramienta : public QDialog
{
    Q_OBJECT
public:
    TFrmHerramienta(QWidget *owner, const QString &caption);

    QLabel *LblEstado;
    QPushButton *BtnAceptar, *BtnCancelar;

    // Runs the tool; the form then closes with OK. False keeps it open (input to correct).
    virtual bool Ejecutar() = 0;

protected:
    // Puts the body above the status line and the buttons.
    void Cuerpo(QWidget *cuerpo);
    void keyPressEvent(QKeyEvent *ev) override;
};
