-- Condiciones frente al IVA por letra (códigos anteriores).
DROP TABLE IF EXISTS CondicionesIVA;
CREATE TABLE CondicionesIVA (
    Tipo CHAR(1) NOT NULL,
    Nombre VARCHAR(40) NULL DEFAULT NULL,
    NomAbreviado VARCHAR(40) NULL DEFAULT NULL,
    Activo BOOLEAN NOT NULL DEFAULT TRUE,
    PRIMARY KEY (Tipo)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO CondicionesIVA (Tipo, Nombre, NomAbreviado, Activo) VALUES
('R', 'Responsable Inscripto', 'RI', TRUE),
('N', 'Responsable No Inscripto', 'RNI', TRUE),
('M', 'Monotributo', 'MONO', TRUE),
('E', 'Exento', 'EX', TRUE),
('Q', 'No Responsable', 'NR', TRUE),
('Y', 'Exento Ley Especial', 'Ex.Ley', TRUE),
('X', 'Responsable Inscripto Exportación', 'RI.Exp', TRUE),
('C', 'Consumidor Final', 'CF', TRUE),
('*', 'Todas', 'Todas', TRUE);
