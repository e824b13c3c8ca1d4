-- Tipos de anticipo de un tributo.
DROP TABLE IF EXISTS TipoAnticiposTributos;
CREATE TABLE TipoAnticiposTributos (
    Id_TipoAnticipoTributo TINYINT NOT NULL,
    Descripcion VARCHAR(20) NULL DEFAULT NULL,
    PRIMARY KEY (Id_TipoAnticipoTributo)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO TipoAnticiposTributos (Id_TipoAnticipoTributo, Descripcion) VALUES
(1, 'Percepción'),
(2, 'Retención');
