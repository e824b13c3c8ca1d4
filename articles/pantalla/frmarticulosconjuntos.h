#pragma once
// "Conjuntos": the entity's article sets (families of categories), kept and printed.

#include "foundation/listaabmcolumnas.h"
#include "foundation/qtwidgetsfwd.h"

namespace platform::report {
class Report;
}

class TFrmArticulosConjuntos : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmArticulosConjuntos(QWidget *owner = nullptr);

    platform::Query *MyQConjuntos;
    QLineEdit *DBEdtCodigo;
    QLineEdit *DBEdtNombre;
    QLineEdit *DBEdtRubros;
    QPushButton *BtnRubros;
    QCheckBox *DBChkActivo;
    QPlainTextEdit *DBMemNota;
    QPushButton *BtnImprime;
    // The categories last picked, as picked and expanded.
    QString RubrosElegidos;
    QString RubrosElegidosExpandidos;

    void Preparar();
    void ElegirRubros();
    // Switches the current set's "Activo" and stores it.
    void AlternarActivo();
    void Imprimir();

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void NuevoRegistro();
    void HabilitarBotones();
    void AntesDeGrabar();
    qint64 m_idGrabado = 0;
};

// The sets report of the current entity ("Conjuntos de Rubros / Familias de Productos").
void ArmarReporteConjuntos(platform::report::Report &r);

TModalResult MostrarConjuntosArticulos();
