<?php /* c */ echo "a\"b" . 'x'; // d
$x = 5; ?>
