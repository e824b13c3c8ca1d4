#pragma once
// "Proyectos Disponibles": the projects of the entity and branch, searched by the code, name or
// document of a holder, co-holder or guarantor; opens the editor and creates new projects.

#include "operations/proyectos/busquedaproyectos.h"
#include "platform/datagridfwd.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QStatusBar;

class TFrmProyectosMuestra : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProyectosMuestra(QWidget *padre = nullptr);

    platform::Query *MyQMuestraProyectos;
    platform::DataGrid *DBGrid;
    QLabel *LblEntidad;
    QLineEdit *EditCodigo;
    QLineEdit *EditNombre;
    QLineEdit *EditDocumento;
    QButtonGroup *RGBuscarPor;
    QPushButton *BtnVer;
    QPushButton *BtnNuevo;
    QPushButton *BtnSalir;
    QMenuBar *Menu;
    QAction *ActVencimientos;
    QAction *ActModelos;
    QStatusBar *Estado;

    // The list on the base text (and a search condition with its text).
    void Abrir(const QString &condicion = {}, const QString &texto = {});
    // Enter in one of the three edits.
    void Buscar(TCampoBusquedaProyecto campo);
    void Ver();
    void Nuevo();
    qint64 IdCompActual() const;

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void filaMovida();
};

// The browser with that caption ("Muestra Comprobantes" when empty); the modal result.
int MostrarProyectos(const QString &titulo);
