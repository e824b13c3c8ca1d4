-- Organismos recaudadores.
DROP TABLE IF EXISTS Organismos;
CREATE TABLE Organismos (
    Id_Organismo TINYINT UNSIGNED NOT NULL,
    Nombre VARCHAR(50) NULL DEFAULT NULL,
    Activo BOOLEAN NOT NULL DEFAULT TRUE,
    PRIMARY KEY (Id_Organismo)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO Organismos (Id_Organismo, Nombre, Activo) VALUES
(1, 'AFIP', TRUE),
(2, 'AGIP', TRUE),
(3, 'ARBA', TRUE),
(4, 'Municipalidad de ...', FALSE);
