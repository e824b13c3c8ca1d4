-- Condiciones frente al IVA por número, con el código de la AFIP.
DROP TABLE IF EXISTS CondicionesIVAVur;
CREATE TABLE CondicionesIVAVur (
    Tipo TINYINT NOT NULL,
    TipoAfip TINYINT NOT NULL DEFAULT 0,
    Nombre VARCHAR(30) NULL DEFAULT NULL,
    NOMBREABREVIADO VARCHAR(20) NULL DEFAULT NULL,
    Activo BOOLEAN NOT NULL DEFAULT TRUE,
    PRIMARY KEY (Tipo)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO CondicionesIVAVur (Tipo, TipoAfip, Nombre, NOMBREABREVIADO, Activo) VALUES
(0, 0, 'Todos', 'Todos', FALSE),
(1, 5, 'Consumidor Final', 'CF', TRUE),
(2, 1, 'Responsable Inscripto', 'RI', TRUE),
(3, 2, 'Responsable No Inscripto', 'RNI', TRUE),
(4, 4, 'Exento', 'EX', TRUE),
(5, 3, 'No Responsable', 'NR', TRUE),
(6, 9, 'Responsable Insc.Exportación', 'RIExp.', TRUE),
(7, 13, 'Monotributo', 'MONO', TRUE),
(8, 10, 'Exento Ley', 'EXLey', TRUE),
(9, 7, 'No Categorizado', 'NOCat', TRUE),
(10, 8, 'Proveedor del Exterior', 'Prov.Ext.', TRUE),
(127, 0, 'Solo con CUIT', 'C/CUIT', FALSE);
