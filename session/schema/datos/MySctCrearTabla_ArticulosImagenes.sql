-- Imágenes de artículos (a lo sumo una activa por artículo)
DROP TABLE IF EXISTS `Articulos_Imagenes`;
CREATE TABLE `Articulos_Imagenes` (
  `Id_ArtImagenes` INT NOT NULL AUTO_INCREMENT,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `FechaHoraAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Descripcion` VARCHAR(60) DEFAULT NULL,
  `Imagen` LONGBLOB,
  `Activa` BOOLEAN DEFAULT TRUE,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_ArtImagenes`),
  KEY `Inx2` (`Id_Articulo`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
