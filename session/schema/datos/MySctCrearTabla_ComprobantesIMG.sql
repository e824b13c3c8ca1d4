-- Imágenes escaneadas de los comprobantes de compra: una fila por imagen, el JPEG en la fila
DROP TABLE IF EXISTS `ComprobantesIMG`;
CREATE TABLE `ComprobantesIMG` (
  `Id_CompImg` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `FileNameServer` VARCHAR(180) DEFAULT NULL,
  `Id_Usuario` INT DEFAULT NULL,
  `FileBin` LONGBLOB,
  PRIMARY KEY (`Id_CompImg`),
  KEY `Inx2` (`Id_Comprobante`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
