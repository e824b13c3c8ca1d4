#pragma once
// "Definir formato de Libro IVA": a format's name, title, orientation and its 32 columns, each
// chosen from the field catalogue, which sets the column's defaults.

#include "foundation/mensajes.h"
#include "taxbooks/formatoslibroiva.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFrmLibroIVAEditarFormato : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLibroIVAEditarFormato(QWidget *owner = nullptr);
    ~TFrmLibroIVAEditarFormato() override;

    // The controls of column N (Columna[N - 1]); each row knows its number.
    struct TFilaColumna
    {
        int N = 0;
        QComboBox *Campo = nullptr;
        QLineEdit *Titulo = nullptr;
        QSpinBox *Ancho = nullptr;
        QCheckBox *Negrita = nullptr;
        QCheckBox *Totaliza = nullptr;
        bool EsImporte = false;
    };

    quint8 Modo = 0; // 0 edit, 1 new
    QLineEdit *EditNombre;
    QLineEdit *EditTitulo;
    QCheckBox *ChkApaisado;
    QCheckBox *ChkAnteponer;
    std::array<TFilaColumna, kColumnasLIVA> Columna;
    QPushButton *BtnGuardar;
    QPushButton *BtnCancelar;
    QPushButton *BtnCamposPersonalizados;

    // Modo 0: loads the stored format (false when it is gone); Modo 1: a new one.
    bool Abrir(quint8 modo, qint64 idFormato);
    // What choosing catalogue row `indice` of the chooser of column n does (the blank row is 0).
    void ElegirCampo(int n, int indice);
    // Checks and stores the format; closes with OK when stored.
    void Guardar();
    // The format as the controls hold it.
    TFormatoLibroIVA Formato() const;
    bool Modificado() const { return m_modificado; }

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void Marcar();
    void CargarCatalogo();
    void MostrarColumna(const TFilaColumna &fila, const TColumnaLIVA &c);
    void NombreConMayuscula();

    TFormatoLibroIVA m_formato;
    bool m_modificado = false;
    bool m_cargando = false;
};

// Opens the editor on a format (Modo 0) or on a new one (Modo 1); the modal result (OK after a
// save).
TModalResult EditarFormatoLibroIVA(quint8 modo, qint64 idFormato);
